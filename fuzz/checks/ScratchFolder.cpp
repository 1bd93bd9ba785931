/*
 * Gives each check a numbered folder of its own inside one temporary folder that the whole process
 * shares; the count only goes up, so a removed folder's name does not come back during the run.
 */
#include "ScratchFolder.h"

#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzzing {

namespace {

QTemporaryDir& processFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/parvenza-fuzz-XXXXXX"));
    return folder;
}

} // namespace

ScratchFolder::ScratchFolder()
{
    static quint64 count = 0;
    FUZZ_EXPECT(processFolder().isValid(), processFolder().errorString());
    m_path = processFolder().filePath(QString::number(++count));
    FUZZ_EXPECT(QDir().mkpath(m_path), m_path);
}

ScratchFolder::~ScratchFolder()
{
    QDir(m_path).removeRecursively();
}

void ScratchFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(QDir(m_path).filePath(name));
    FUZZ_EXPECT(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), file.fileName());
}

QByteArray ScratchFolder::read(const QString& name) const
{
    QFile file(QDir(m_path).filePath(name));
    // A file that can't be opened reads as empty, just like one with no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fuzzing
