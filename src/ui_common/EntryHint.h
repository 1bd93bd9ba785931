#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QWidget;

namespace ui_common {

// Why an edit of the user's was refused or cut, shown beside the field for a moment: a
// tool-tip-like label that is a child of the field, named kEditHintName (EditFilter.h). It
// goes at hide(), when the field loses the focus or is hidden, or after a moment.
class EntryHint final : public QObject {
public:
    explicit EntryHint(QWidget* field);

    void show(const QString& text);
    void hide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_field;
    QLabel* m_label = nullptr;
    QTimer m_hideTimer;
};

} // namespace ui_common
