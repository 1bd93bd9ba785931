#pragma once

#include "ui_common/MenuTable.h"

#include <vector>

namespace app {

using ui_common::MenuEntry;
using ui_common::StartState;

// The whole menu tree, in display order.
const std::vector<MenuEntry>& menuTree();

} // namespace app
