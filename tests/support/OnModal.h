#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace testing_support {

// Acts on the first modal dialog of type `Dialog` that opens while the object lives, from
// the dialog's own event loop. Every wait is bounded: if no such dialog shows within five
// seconds, or the action leaves it open, the open dialogs are ended as rejected (done(), which
// a dialog that refuses reject() obeys too) so that the call that opened them returns.
template <typename Dialog> class OnModal {
public:
    explicit OnModal(std::function<void(Dialog&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
        m_timer.start();
    }

    bool handled() const { return m_handled; }
    bool leftOpen() const { return m_leftOpen; }

private:
    void tick()
    {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            m_timer.stop();
            m_handled = true;
            QPointer<Dialog> guard(dialog);
            m_act(*dialog);
            if (guard && guard->isVisible()) {
                m_leftOpen = true;
                static_cast<QDialog*>(guard.data())->done(QDialog::Rejected);
            }
            return;
        }
        if (++m_ticks > 1000) {
            m_timer.stop();
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QDialog*>(widget); open && open->isVisible())
                    open->done(QDialog::Rejected);
        }
    }

    std::function<void(Dialog&)> m_act;
    QTimer m_timer;
    int m_ticks = 0;
    bool m_handled = false;
    bool m_leftOpen = false;
};

} // namespace testing_support
