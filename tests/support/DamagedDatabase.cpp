#include "DamagedDatabase.h"

#include "storage/Connection.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace testing_support {

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20261218);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

} // namespace

const char* damageName(Damage damage)
{
    switch (damage) {
    case Damage::ZeroBytes:
        return "ZeroBytes";
    case Damage::RandomBytes:
        return "RandomBytes";
    case Damage::GarbageAfterHeader:
        return "GarbageAfterHeader";
    case Damage::Truncated:
        return "Truncated";
    case Damage::Foreign:
        return "Foreign";
    case Damage::UnreadableFile:
        return "UnreadableFile";
    case Damage::UnreadableFolder:
        return "UnreadableFolder";
    }
    return "?";
}

void damageDatabase(const QString& path, Damage damage)
{
    switch (damage) {
    case Damage::ZeroBytes:
        write(path, {});
        break;
    case Damage::RandomBytes:
        write(path, randomBytes(64 * 1024));
        break;
    case Damage::GarbageAfterHeader: {
        QByteArray bytes = read(path);
        const QByteArray garbage = randomBytes(bytes.size() - 100);
        bytes.replace(100, garbage.size(), garbage);
        write(path, bytes);
        break;
    }
    case Damage::Truncated: {
        const QByteArray bytes = read(path);
        write(path, bytes.left(bytes.size() / 2));
        break;
    }
    case Damage::Foreign: {
        QFile::remove(path);
        storage::Connection connection(path);
        write(path, {});
        storage::runQuery(connection, QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre TEXT)"));
        storage::runQuery(connection, QStringLiteral("INSERT INTO clientes (nombre) VALUES ('ANA')"));
        break;
    }
    case Damage::UnreadableFile:
        QFile::setPermissions(path, {});
        break;
    case Damage::UnreadableFolder:
        QFile::setPermissions(QFileInfo(path).absolutePath(), {});
        break;
    }
}

void restorePermissions(const QString& path)
{
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(QFileInfo(path).absolutePath(), all);
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool permissionsBind()
{
#ifdef Q_OS_UNIX
    return ::geteuid() != 0;
#else
    return false; // permissions are not taken away this way elsewhere
#endif
}

} // namespace testing_support
