#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QLabel;
class QWidget;

namespace ui_common {

// Why an edit of the user's was refused or cut, shown beside the field for a moment: a
// tool-tip-like label named kEditHintName (EditFilter.h), drawn over the field's window
// below the field (above it where the window ends), found with entryHintLabel. It goes at
// hide(), when the field loses the focus or is hidden, or after a moment. A lasting hint
// stays, the focus lost included, until hide() or until the field is hidden.
// The label is a child of the window rather than a window of its own: no frame or grid
// cell clips it, and no window system has to map and paint one more window as keys arrive
// (a tool window shown so was seen to stay unpainted on X11).
class EntryHint final : public QObject {
public:
    explicit EntryHint(QWidget* field);
    ~EntryHint() override;

    // A moment (2 s), a while (8 s, for a finding the user reads as he goes on; the focus
    // lost does not hide it), or until hide().
    enum class Stay { Moment, AWhile, Lasting };
    void show(const QString& text, Stay stay = Stay::Moment);
    void hide();
    bool isShown() const;
    bool isLasting() const { return isShown() && m_lasting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_field;
    QPointer<QLabel> m_label;
    QTimer m_hideTimer;
    bool m_lasting = false; // kept when the focus goes
};

// The label of a field's hint; null before the field has shown one.
QLabel* entryHintLabel(const QWidget* field);

} // namespace ui_common
