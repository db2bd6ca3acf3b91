#pragma once

#include <QString>

#include <stdexcept>

namespace coil {

// Why a file could not be written, as far as the user can act on it.
enum class FileProblem {
    Other,
    NoSpace,      // disk full, quota used up, file size limit reached
    AccessDenied, // no permission for the file or its folder
    ReadOnly,     // read-only file system or write-protected medium
};

// The cause behind a system error code: errno on Unix, GetLastError() on Windows.
FileProblem fileProblemFromSystemError(int code);

// The cause of the last failed system call of this thread. Read it right
// after the failing call, before anything else can overwrite it.
FileProblem lastFileProblem();

// A failed file operation: the file layer's message and its cause.
class FileError : public std::runtime_error {
public:
    FileError(const QString& message, FileProblem problem);
    FileProblem problem() const { return cause; }

private:
    FileProblem cause;
};

} // namespace coil
