#pragma once

#include <QString>

#include <vector>

namespace app {

enum class StartState { On, Off, Hidden };

// One entry of the main window's menu bar. A menu has children (entries whose parent is
// its objectName); a separator has no caption.
struct MenuEntry {
    QString parent; // objectName of the containing menu; empty: the menu bar
    QString objectName;
    QString caption;
    StartState start = StartState::On;
    bool isMenu = false;
    bool separator = false;
};

// The whole menu tree, in display order.
const std::vector<MenuEntry>& menuTree();

} // namespace app
