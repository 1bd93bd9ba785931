#include "SharedState.h"

#include "errors/ErrorReport.h"
#include "storage/NewDatabase.h"

#include <QCoreApplication>
#include <QDir>

namespace session {

storage::Connection& SharedState::connection()
{
    if (!m_connection) {
        m_connection = std::make_unique<storage::Connection>();
        qAddPostRoutine([] { shared().m_connection.reset(); });
    }
    return *m_connection;
}

SharedState& shared()
{
    static SharedState state;
    return state;
}

void useApplicationFolder(const QString& folder)
{
    SharedState& s = shared();
    s.applicationFolder = QDir::cleanPath(folder);
    s.DataFolder = s.applicationFolder + QStringLiteral("/BD");
    s.CurrentInstallationId = 0;
    s.RecordChanged = false;
    s.LoadingRecord = false;
    s.MemoryRequired = false;
    s.connection().setFilePath(s.DataFolder + u'/' + QString::fromLatin1(storage::kDatabaseFileName));
    errors::setLogFolder(s.applicationFolder);
}

} // namespace session
