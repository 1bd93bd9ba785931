#include "FolderLock.h"

#include "errors/AppError.h"

#include <QDir>
#include <QSysInfo>

namespace session {

FolderLock::FolderLock(const QString& folder)
    : m_folder(QDir::cleanPath(folder)), m_lock(m_folder + u'/' + QString::fromLatin1(kFolderLockFileName))
{
    // Only the process check tells a stale lock: a time limit would take the folder from a
    // program that has simply been open for long.
    m_lock.setStaleLockTime(0);
}

FolderLock::~FolderLock() = default;

FolderLock::Result FolderLock::tryLock()
{
    if (m_lock.isLocked())
        return Result::Taken;
    if (!QDir().mkpath(m_folder))
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se puede crear la carpeta \"%1\".").arg(QDir::toNativeSeparators(m_folder)));
    m_error.clear();
    if (m_lock.tryLock(0))
        return Result::Taken;
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        return Result::InUse;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("no hay permiso para escribir en la carpeta");
        break;
    default:
        m_error = QStringLiteral("no se puede escribir en la carpeta");
        break;
    }
    return Result::Failed;
}

std::optional<FolderLock::Holder> FolderLock::holder() const
{
    Holder h;
    if (!m_lock.getLockInfo(&h.pid, &h.hostName, &h.application))
        return std::nullopt;
    h.onThisMachine = h.hostName.isEmpty() || h.hostName == QSysInfo::machineHostName();
    return h;
}

} // namespace session
