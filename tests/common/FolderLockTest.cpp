#include "session/FolderLock.h"
#include "support/FolderHolder.h"
#include "support/QtPrint.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using session::FolderLock;
using testing_support::FolderHolder;

namespace {

class FolderLockTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.path() + QStringLiteral("/app"); }
    QString lockFile() const { return folder() + QStringLiteral("/Parvenza.lock"); }

    void writeLockFile(const QByteArray& content)
    {
        QFile file(lockFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_dir;
};

TEST_F(FolderLockTest, IsHeldWhileTheObjectLivesAndRemovedWhenItGoes)
{
    {
        FolderLock lock(folder());
        ASSERT_EQ(lock.tryLock(), FolderLock::Result::Taken);
        EXPECT_TRUE(lock.isLocked());
        EXPECT_EQ(lock.filePath(), lockFile());
        EXPECT_TRUE(QFileInfo::exists(lockFile()));

        // A second holder in the same program is refused too, and told who holds it.
        FolderLock second(folder());
        EXPECT_EQ(second.tryLock(), FolderLock::Result::InUse);
        const auto holder = second.holder();
        ASSERT_TRUE(holder.has_value());
        EXPECT_EQ(holder->pid, QCoreApplication::applicationPid());
        EXPECT_TRUE(holder->onThisMachine);
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    FolderLock again(folder());
    EXPECT_EQ(again.tryLock(), FolderLock::Result::Taken);
}

TEST_F(FolderLockTest, AFolderHeldByAnotherProgramIsRefusedUntilThatProgramEnds)
{
    FolderHolder other(folder());
    ASSERT_TRUE(other.holding());

    FolderLock lock(folder());
    EXPECT_EQ(lock.tryLock(), FolderLock::Result::InUse);
    const auto holder = lock.holder();
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, other.pid());

    other.close();
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    EXPECT_EQ(lock.tryLock(), FolderLock::Result::Taken);
}

TEST_F(FolderLockTest, ALockLeftByACrashedProgramIsTakenOverAtOnce)
{
    FolderHolder crashed(folder());
    ASSERT_TRUE(crashed.holding());
    crashed.kill();
    ASSERT_TRUE(QFileInfo::exists(lockFile())) << "a killed program leaves its lock file";

    FolderLock lock(folder());
    EXPECT_EQ(lock.tryLock(), FolderLock::Result::Taken);
    EXPECT_EQ(lock.holder()->pid, QCoreApplication::applicationPid());
}

TEST_F(FolderLockTest, ALockOfAnotherMachineIsNeverTakenOverHoweverOld)
{
    QDir().mkpath(folder());
    writeLockFile("4242\nparvenza\notro-equipo\n");
    QFile file(lockFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
    file.close();

    FolderLock lock(folder());
    EXPECT_EQ(lock.tryLock(), FolderLock::Result::InUse);
    const auto holder = lock.holder();
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->hostName, "otro-equipo");
    EXPECT_EQ(holder->pid, 4242);
    EXPECT_FALSE(holder->onThisMachine);
}

TEST_F(FolderLockTest, AMissingFolderIsMadeFirst)
{
    FolderLock lock(folder() + QStringLiteral("/nueva"));
    EXPECT_EQ(lock.tryLock(), FolderLock::Result::Taken);
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/nueva/Parvenza.lock")).isFile());
}

} // namespace
