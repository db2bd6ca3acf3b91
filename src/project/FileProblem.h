#pragma once

#include <QIODevice>
#include <QString>

#include <stdexcept>

namespace coil {

// Why a file could not be written, as far as the user can act on it.
enum class FileProblem {
    Other,
    NoSpace,      // disk full, quota used up, file size limit reached
    AccessDenied, // no permission for the file or its folder
    ReadOnly,     // read-only file system or write-protected medium
    NotRegular,   // a folder, FIFO, device or socket where a file belongs
};

// The cause behind a system error code: errno on Unix, GetLastError() on Windows.
FileProblem fileProblemFromSystemError(int code);

// The cause of the last failed system call of this thread. Read it right
// after the failing call, before anything else can overwrite it.
FileProblem lastFileProblem();

// An existing path that is no regular file: a FIFO (opening it blocks
// until the other end comes), a device, a socket or a folder. Such a path is
// neither read as a project nor replaced by a written file. A link counts as
// what it points to.
bool isSpecialFile(const QString& path);

// A failed file operation: the file layer's message and its cause.
class FileError : public std::runtime_error {
public:
    FileError(const QString& message, FileProblem problem);
    FileProblem problem() const { return cause; }

private:
    FileProblem cause;
};

// The error for a path that isSpecialFile().
FileError specialFileError();

// The error of a failed write or flush, read from the system right after
// it: the file layer itself often says no more than "Unknown error".
FileError failedWrite(const QIODevice& file);

} // namespace coil
