#pragma once

#include "storage/Connection.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace session {

// State shared by the whole run: created at start-up, owned by the application.
struct SharedState {
    QString applicationFolder;
    QString DataFolder; // applicationFolder + "/BD"
    // Key of the installation that the menus act on; 0 when none or a new, unsaved one.
    qint32 CurrentInstallationId = 0;
    // An edit of the open installation has not been stored yet.
    bool RecordChanged = false;
    // An installation is being loaded into the installation window.
    bool LoadingRecord = false;
    // The current installation needs a technical design memory (memory mode): set by the
    // documents decision; the electronic filing carries the memory section exactly then.
    bool MemoryRequired = false;
    // The connection that almost every query goes through; released when the
    // application object ends, before the database drivers go.
    storage::Connection& connection();

private:
    friend void useApplicationFolder(const QString& folder);
    std::unique_ptr<storage::Connection> m_connection;
};

SharedState& shared();

// Points the shared state at an application folder: DataFolder, the database file of the
// shared connection and the folder of the error log. Resets the installation state.
void useApplicationFolder(const QString& folder);

} // namespace session
