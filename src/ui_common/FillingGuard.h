#pragma once

namespace ui_common {

// Marks, for as long as it lives, that the program itself is filling a window (a new
// record, a cleared one, a stored one shown): the changes it makes are not the user's
// edits. Nests: `depth` counts the fillings under way.
class FillingGuard {
public:
    explicit FillingGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~FillingGuard() { --m_depth; }
    FillingGuard(const FillingGuard&) = delete;
    FillingGuard& operator=(const FillingGuard&) = delete;

private:
    int& m_depth;
};

} // namespace ui_common
