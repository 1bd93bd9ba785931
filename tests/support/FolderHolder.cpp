#include "FolderHolder.h"

namespace testing_support {

FolderHolder::FolderHolder(const QString& folder)
{
    m_process.start(QStringLiteral(FOLDER_LOCK_HOLDER), {folder});
    if (!m_process.waitForStarted(10000))
        return;
    m_pid = m_process.processId();
    while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) { }
    m_holding = m_process.canReadLine() && m_process.readLine().trimmed() == "bloqueada";
}

FolderHolder::~FolderHolder()
{
    if (m_process.state() != QProcess::NotRunning)
        close();
}

void FolderHolder::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

void FolderHolder::close()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        kill();
}

} // namespace testing_support
