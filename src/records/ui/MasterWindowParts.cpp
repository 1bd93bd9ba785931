#include "MasterWindowParts.h"

#include "session/SharedState.h"
#include "ui_common/EditFilter.h"
#include "ui_common/FieldWidth.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace records::parts {

storage::Connection& db()
{
    return session::shared().connection();
}

errors::Operation logged(const QString& module, const QString& name, errors::Show show)
{
    return {module, name, show};
}

QLineEdit* makeField(
    QWidget* parent, int index, int limit, const QString& hint, common::KeyFilter filter, common::Characters characters)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("txtDatos(%1)").arg(index));
    edit->setToolTip(hint);
    ui_common::installEditFilter(edit, filter, limit, characters);
    ui_common::fitToLimit(edit, limit, filter);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void centreOnScreen(QWidget* w)
{
    if (const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

} // namespace records::parts
