#pragma once

#include "storage/Location.h"

#include <QString>

#include <optional>

// The database server that the tests of the server engine run against. scripts/test starts
// one in a temporary folder and names it in PARVENZA_TEST_SERVER ("host:port", user in
// PARVENZA_TEST_USER); a test registered for the server engine has PARVENZA_TEST_ENGINE set
// to "postgresql".
namespace testing_support {

// Whether this run of the tests is the one on the server engine.
bool onServerEngine();
// The server, at its own maintenance database; nothing when no server was named.
std::optional<storage::DatabaseLocation> testServer();
// The same server at another database of it.
storage::DatabaseLocation serverDatabase(const QString& name);

// A new, empty database on the server, with a name of its own; or a copy of a template.
QString createServerTestDatabase(const QString& templateName = {});
void dropServerTestDatabase(const QString& name);

// The [BaseDatos] section of a folder's Despliegue.ini, pointing at a database of the server
// (the rest of the file, the delivered one when the folder has none, is kept).
void pointFolderAtServer(const QString& folder, const QString& deliveredFolder, const QString& database);

} // namespace testing_support
