#include "project/FileProblem.h"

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

FileProblem lastFileProblem() {
#ifdef Q_OS_WIN
    return fileProblemFromSystemError(int(GetLastError()));
#else
    return fileProblemFromSystemError(errno);
#endif
}

FileError::FileError(const QString& message, FileProblem problem)
    : std::runtime_error(message.toStdString())
    , cause(problem) {}

} // namespace coil
