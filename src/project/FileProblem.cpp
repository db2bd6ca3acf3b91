#include "project/FileProblem.h"

#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace coil {

FileProblem fileProblemFromSystemError(int code) {
#ifdef Q_OS_WIN
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
        return FileProblem::NoSpace;
    case ERROR_ACCESS_DENIED:
        return FileProblem::AccessDenied;
    case ERROR_WRITE_PROTECT:
        return FileProblem::ReadOnly;
    default:
        return FileProblem::Other;
    }
#else
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileProblem::NoSpace;
    case EACCES:
    case EPERM:
        return FileProblem::AccessDenied;
    case EROFS:
        return FileProblem::ReadOnly;
    default:
        return FileProblem::Other;
    }
#endif
}

namespace {

int lastSystemError() {
#ifdef Q_OS_WIN
    return int(GetLastError());
#else
    return errno;
#endif
}

} // namespace

FileProblem lastFileProblem() {
    return fileProblemFromSystemError(lastSystemError());
}

bool isSpecialFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

FileError specialFileError() {
    return FileError(QStringLiteral("Not a regular file"), FileProblem::NotRegular);
}

FileError failedWrite(const QIODevice& file) {
    const int code = lastSystemError();
    const QString message = code != 0 ? qt_error_string(code) : file.errorString();
    return FileError(message, fileProblemFromSystemError(code));
}

FileError::FileError(const QString& message, FileProblem problem)
    : std::runtime_error(message.toStdString())
    , cause(problem) {}

} // namespace coil
