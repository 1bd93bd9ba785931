#include "MenuTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace ui_common {

MenuEntry menu(const char* parent, const char* name, const QString& caption, StartState start)
{
    return {QString::fromLatin1(parent), QString::fromLatin1(name), caption, start, true, false};
}

MenuEntry item(const char* parent, const char* name, const QString& caption, StartState start)
{
    return {QString::fromLatin1(parent), QString::fromLatin1(name), caption, start, false, false};
}

MenuEntry tick(const char* parent, const char* name, const QString& caption, bool checked)
{
    MenuEntry e = item(parent, name, caption);
    e.checkable = true;
    e.checked = checked;
    return e;
}

MenuEntry separator(const char* parent, const char* name)
{
    return {QString::fromLatin1(parent), QString::fromLatin1(name), QString(), StartState::On, false, true};
}

QHash<QString, QAction*> buildMenus(
    QMenuBar* bar, const std::vector<MenuEntry>& entries, const std::function<void(const QString&)>& triggered)
{
    QHash<QString, QMenu*> menus;
    QHash<QString, QAction*> actions;
    for (const MenuEntry& entry : entries) {
        QMenu* parentMenu = entry.parent.isEmpty() ? nullptr : menus.value(entry.parent);
        QAction* action = nullptr;
        if (entry.isMenu) {
            QMenu* m = parentMenu ? parentMenu->addMenu(entry.caption) : bar->addMenu(entry.caption);
            m->setObjectName(entry.objectName);
            menus.insert(entry.objectName, m);
            action = m->menuAction();
        } else if (entry.separator) {
            action = parentMenu->addSeparator();
        } else {
            action = parentMenu ? parentMenu->addAction(entry.caption) : bar->addAction(entry.caption);
            action->setCheckable(entry.checkable);
            action->setChecked(entry.checked);
            const QString name = entry.objectName;
            QObject::connect(action, &QAction::triggered, bar, [triggered, name] { triggered(name); });
        }
        action->setObjectName(entry.objectName);
        action->setEnabled(entry.start != StartState::Off);
        action->setVisible(entry.start != StartState::Hidden);
        actions.insert(entry.objectName, action);
    }
    return actions;
}

} // namespace ui_common
