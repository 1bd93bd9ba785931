#pragma once

#include <QLockFile>
#include <QString>

#include <optional>

namespace session {

// The lock file that a running program keeps in its application folder.
inline constexpr auto kFolderLockFileName = "Parvenza.lock";

// One program at a time on an application folder: two of them on one database would each
// save over the other's changes without a word. The lock is a file in the folder, held
// while this object lives and removed when it goes. A lock left behind by a program that
// ended without removing it (a crash, a power cut) is recognised by its process, which no
// longer runs on this machine, and taken over; age alone never makes a lock stale, since a
// program may run for days.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result {
        Taken, // this program holds the folder now
        InUse, // another program holds it
        Failed, // the lock file cannot be written (see errorText)
    };
    // Takes the folder at once, without waiting; the folder is made when missing (throws
    // errors::AppError when it cannot be).
    Result tryLock();
    bool isLocked() const { return m_lock.isLocked(); }
    void unlock() { m_lock.unlock(); }

    QString filePath() const { return m_lock.fileName(); }

    // The program that holds the folder, as its lock file tells, after InUse.
    struct Holder {
        qint64 pid = 0;
        QString hostName; // the machine it runs on
        QString application;
        bool onThisMachine = true;
    };
    std::optional<Holder> holder() const;

    // Why the lock file could not be written, after Failed.
    QString errorText() const { return m_error; }

private:
    QString m_folder;
    QLockFile m_lock;
    QString m_error;
};

} // namespace session
