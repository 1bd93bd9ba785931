#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenuBar;

namespace ui_common {

enum class StartState { On, Off, Hidden };

// One entry of a window's menu bar. A menu has children (entries whose parent is its
// objectName); a separator has no caption. A checkable entry shows a tick.
struct MenuEntry {
    QString parent; // objectName of the containing menu; empty: the menu bar
    QString objectName;
    QString caption;
    StartState start = StartState::On;
    bool isMenu = false;
    bool separator = false;
    bool checkable = false;
    bool checked = false;
};

MenuEntry menu(const char* parent, const char* name, const QString& caption, StartState start = StartState::On);
MenuEntry item(const char* parent, const char* name, const QString& caption, StartState start = StartState::On);
MenuEntry tick(const char* parent, const char* name, const QString& caption, bool checked = false);
MenuEntry separator(const char* parent, const char* name);

// Builds the menus of a table on a menu bar, in order. Each entry that is no menu or
// separator calls `triggered` with its objectName. Returns every action (a menu's too) by
// objectName.
QHash<QString, QAction*> buildMenus(
    QMenuBar* bar, const std::vector<MenuEntry>& entries, const std::function<void(const QString&)>& triggered);

} // namespace ui_common
