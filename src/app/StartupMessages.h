#pragma once

#include "platform/Messages.h"
#include "session/ApplicationFolder.h"
#include "session/FolderLock.h"

#include <optional>

namespace app {

// What start-up tells the user about the application folder and its database, before the
// main window shows.

// Another program holds the folder: this one ends.
platform::Message folderInUseMessage(const QString& folder, const session::FolderLock& lock);
// The lock file cannot be written in the folder: this one ends.
platform::Message folderLockFailedMessage(const QString& folder, const session::FolderLock& lock);

// What became of the database, when the user must hear of it: a new database made in a
// folder used before, a damaged or foreign one set aside, one that cannot be used. Nothing
// for the folder's own database and for the first start of a new folder.
std::optional<platform::Message> databaseMessage(const session::FolderPreparation& prepared);

} // namespace app
