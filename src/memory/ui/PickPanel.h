#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

class QGridLayout;
class QKeyEvent;
class QPushButton;

namespace memory {

// A small yellow panel of values offered to a field while it has the focus: a click on
// a value writes it into the panel's current target and hides the panel. The panel
// floats over its parent, beside the widget it serves, and hides as soon as the focus
// goes anywhere but that widget or the panel itself.
//
// From the keyboard the panel works as a list's does, while the focus stays in the
// field it serves (so that no leaving of the field runs): F4, Alt+Down or the arrows up
// and down hand it the keys (activate()); then the arrows, Tab and Home/End move a highlight between its entries,
// Enter or Space chooses the highlighted value as a click does, and Escape, F4 or Alt+Up
// close it. On an editable entry (a description or a free box) the typing goes into the
// entry and Enter chooses it as its double click does. Escape closes a shown panel even
// before it was handed the keys.
class PickPanel final : public QFrame {
    Q_OBJECT
public:
    PickPanel(const QString& objectName, QWidget* parent);

    // A value in the next row; `caption` is shown, `value` written (the caption when
    // empty). Returns the button, which never takes the focus.
    QPushButton* addValue(const QString& caption, const QString& value = {});
    // Any other widget in the next row, spanning both columns, or in column 1 beside a
    // letter when `letter` is given. It is an entry of the panel: choosing it from the
    // keyboard writes its letter, or only closes the panel when it has none.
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

    // Hands the keys of the anchor to the shown panel, highlighting the entry that holds
    // the anchor's text, or the first one offered.
    void activate();
    bool isActive() const { return m_active; }
    // The highlighted entry (a value's button or an editable widget); null when none.
    QWidget* current() const;

    // F4 and Alt+Down: the keys that open a list, and the panel of a field.
    static bool opensFromKeyboard(const QKeyEvent* event);
    // What a field served by a panel says of those keys.
    static QString keysHint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Entry {
        QWidget* widget;
        QString value; // what choosing it writes; nothing for a free box
        bool editable; // takes the typing when highlighted
        QString styleSheet; // its own, without the highlight
        QWidget* letter = nullptr; // the letter shown beside an editable entry
    };
    enum class KeyAction { None, Previous, Next, First, Last, Choose, Close, Keep, Activate, Forward };

    KeyAction actionOf(const QKeyEvent* key) const;
    bool anchorEvent(QEvent* event);
    bool entryKey(QWidget* entry, QKeyEvent* key);
    void choose(int entry);
    void returnFocus();
    bool offered(int entry) const;
    int firstOffered() const;
    int lastOffered() const;
    int nextOffered(int from, int direction) const;
    void setCurrent(int entry);
    void mark(const Entry& entry, bool current);
    void focusMoved(QWidget* now);

    QGridLayout* m_layout;
    QPointer<QWidget> m_anchor; // an editing box may go while the panel is open
    std::function<void(const QString&)> m_write;
    std::function<void()> m_onShow;
    std::vector<Entry> m_entries; // in the order they are shown
    bool m_active = false;
    int m_current = -1;
};

} // namespace memory
