#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace ui_common {

// Why an edit of the user's was refused or cut, shown beside the field for a moment: a
// tool-tip-like label that is a child of the field, named kEditHintName (EditFilter.h). It
// goes at hide(), when the field loses the focus or is hidden, or after a moment. A lasting
// hint stays, the focus lost included, until hide() or until the field is hidden.
class EntryHint final : public QObject {
public:
    explicit EntryHint(QWidget* field);

    enum class Stay { Moment, Lasting };
    void show(const QString& text, Stay stay = Stay::Moment);
    void hide();
    bool isShown() const;
    bool isLasting() const { return isShown() && m_lasting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_field;
    QLabel* m_label = nullptr;
    QTimer m_hideTimer;
    bool m_lasting = false;
};

} // namespace ui_common
