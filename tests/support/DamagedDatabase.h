#pragma once

#include <QString>

namespace testing_support {

// The ways a database file is found spoilt on a user's machine.
enum class Damage {
    ZeroBytes, // a copy or a save cut short before anything was written
    RandomBytes, // some other file under the database's name
    GarbageAfterHeader, // a database whose pages after the first bytes were overwritten
    Truncated, // a copy of a real database cut short half way
    Foreign, // a sound SQLite database of another program
    UnreadableFile, // a file its user may not read
    UnreadableFolder, // a data folder its user may not enter
};

const char* damageName(Damage damage);

// Spoils the database file at path, which must hold a real database (the truncated copy is
// made from it). The unreadable damages take permissions away; restorePermissions gives them
// back so that the test's temporary folder can be removed.
void damageDatabase(const QString& path, Damage damage);
void restorePermissions(const QString& path);

// Whether taking away permissions stops this process reading: not for the administrator,
// whom permissions do not bind.
bool permissionsBind();

} // namespace testing_support
