// Acts once on a modal dialog of class T as soon as it is the active modal widget. A dialog
// may open several turns of the event loop after the click that asks for it, so this looks
// every 10 ms rather than once; after `limit` it rejects whatever modal dialog is open, so a
// fault makes the test fail instead of wait forever.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace lumicord::testing {

template <class T> class CModalAction : public QObject {
public:
    explicit CModalAction(std::function<void(T&)> act,
                          std::chrono::milliseconds limit = std::chrono::seconds(20))
        : m_act(std::move(act)), m_limit(limit) {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
        m_timer.start(10);
    }
    bool Acted() const { return m_acted; }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<T*>(modal); dialog != nullptr && !m_acted) {
            m_acted = true;
            m_timer.stop();
            m_act(*dialog);
        } else if (m_clock.elapsed() > m_limit.count()) {
            m_timer.stop();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    }

    std::function<void(T&)> m_act;
    std::chrono::milliseconds m_limit;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_acted = false;
};

} // namespace lumicord::testing
