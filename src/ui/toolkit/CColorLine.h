// A one-pixel separator line across the control, at half its height, in one colour.
#pragma once

#include <QWidget>

#include "base/Settings.h"

namespace lumicord {

class CColorLine : public QWidget {
    Q_OBJECT
public:
    explicit CColorLine(QWidget* parent = nullptr) : QWidget(parent) {}

    // The line's colour; redraws.
    void SetLineColor(ColorRef color) {
        m_lineColor = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef m_lineColor = 0x808080;
};

} // namespace lumicord
