#pragma once

#include "storage/Connection.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

namespace common {

// Maximum admissible current in amperes (copper) for each position of the standard
// section list, 1 mm² to 300 mm².
inline constexpr std::array<int, 17> ImaTable
    = {5, 11, 16, 20, 25, 40, 50, 64, 80, 94, 149, 180, 208, 236, 268, 315, 360};

// The admissible current at a position of the section list; nothing outside 0 to 16.
std::optional<int> imaAt(int position);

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

} // namespace common
