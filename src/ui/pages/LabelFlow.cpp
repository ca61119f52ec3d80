/*
 * Lays dialog labels out in one row, resizing each to the width of its drawn text and moving the
 * next one to follow it.
 */
#include "ui/pages/LabelFlow.h"

#include <QFontMetrics>

#include "ui/toolkit/CTDialog.h"
#include "ui/toolkit/CTStaticGdiplus.h"

namespace lumicord {

void FlowLabels(CTDialog& dialog, std::initializer_list<int> ids) {
    // −1 means no left edge yet, so ids without a control are skipped and the first label found
    // sets where the row starts.
    int x = -1;
    for (int id : ids) {
        auto* label = dialog.ControlAs<CTStaticGdiplus>(id);
        if (label == nullptr)
            continue;
        if (x < 0)
            x = label->x();
        const QFontMetrics metrics(label->DrawFont());
        const QString text = label->DrawnText();
        const int width = metrics.horizontalAdvance(text) + 1;
        label->setGeometry(x, label->y(), width, label->height());
        x += width;
        // A text that already ends in a blank carries its own gap, so the next label follows it
        // directly.
        if (!text.endsWith(QLatin1Char(' ')))
            x += metrics.horizontalAdvance(QLatin1Char(' '));
    }
}

} // namespace lumicord
