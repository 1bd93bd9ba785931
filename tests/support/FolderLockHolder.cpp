// Another program on an application folder: takes the folder's lock, says so on its
// standard output and keeps it until its standard input closes (or it is killed, as a
// crash would end it).

#include "session/FolderLock.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    session::FolderLock lock(QString::fromLocal8Bit(argv[1]));
    if (lock.tryLock() != session::FolderLock::Result::Taken) {
        std::puts("en uso");
        return 1;
    }
    std::puts("bloqueada");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    return 0;
}
