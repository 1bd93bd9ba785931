#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

class QGridLayout;
class QPushButton;

namespace memory {

// A small yellow panel of values offered to a field while it has the focus: a click on
// a value writes it into the panel's current target and hides the panel. The panel
// floats over its parent, beside the widget it serves, and hides as soon as the focus
// goes anywhere but that widget or the panel itself.
class PickPanel final : public QFrame {
    Q_OBJECT
public:
    PickPanel(const QString& objectName, QWidget* parent);

    // A value in the next row; `caption` is shown, `value` written (the caption when
    // empty). Returns the button, which never takes the focus.
    QPushButton* addValue(const QString& caption, const QString& value = {});
    // Any other widget in the next row, spanning both columns, or in column 1 beside a
    // letter when `letter` is given.
    void addWidget(QWidget* widget, const QString& letter = {});
    // A "Cerrar" button, which only hides the panel.
    void addCloseButton();

    // Which values are offered: only those listed, or every one for an empty list.
    void offer(const QStringList& values = {});
    // Runs each time the panel is shown.
    void setOnShow(std::function<void()> onShow) { m_onShow = std::move(onShow); }

    // Shows the panel for `anchor`, just below it, writing picks through `write`.
    void showFor(QWidget* anchor, std::function<void(const QString&)> write);
    // Writes a value to the current target and hides the panel.
    void pick(const QString& value);
    // Writes a value to the current target; the panel stays.
    void write(const QString& value);
    QWidget* anchor() const { return m_anchor; }

private:
    void focusMoved(QWidget* now);

    QGridLayout* m_layout;
    QPointer<QWidget> m_anchor; // an editing box may go while the panel is open
    std::function<void(const QString&)> m_write;
    std::function<void()> m_onShow;
    std::vector<std::pair<QPushButton*, QString>> m_values; // each value's button and what it writes
};

} // namespace memory
