#pragma once

// Files that are not regular files, made in a scratch folder for tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h> // makedev
#endif

// Makes a "fifo", "folder", "socket" or "device" (a character device with
// the numbers of the null device) at path. False when this system or user
// cannot make one.
inline bool makeSpecialFile(const QString& path, const QString& kind) {
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("device"))
        return mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        // The socket's file stays when the socket is closed.
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
#endif
    return false;
}

// The kind of file at path as the system reports it, without following a
// link: a special file replaced by a regular one shows here.
inline QString fileKind(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("fifo");
    if (S_ISCHR(info.st_mode))
        return QStringLiteral("device");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("socket");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("file");
#else
    const QFileInfo info(path);
    return !info.exists() ? QStringLiteral("missing")
           : info.isDir() ? QStringLiteral("folder")
                          : QStringLiteral("file");
#endif
}
