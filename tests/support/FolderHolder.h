#pragma once

#include <QProcess>
#include <QString>

namespace testing_support {

// Another program holding an application folder: a process of its own that takes the
// folder's lock and keeps it until it ends.
class FolderHolder {
public:
    // Starts it and waits until it holds the folder.
    explicit FolderHolder(const QString& folder);
    ~FolderHolder();

    bool holding() const { return m_holding; }
    qint64 pid() const { return m_pid; }

    // Ends it as a crash would: at once, its lock file left behind.
    void kill();
    // Ends it as a program closes: it removes its lock file.
    void close();

private:
    QProcess m_process;
    qint64 m_pid = 0;
    bool m_holding = false;
};

} // namespace testing_support
