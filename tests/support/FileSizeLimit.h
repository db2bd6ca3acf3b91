#pragma once

// While alive, files of this process cannot grow beyond a size: writes fail
// as on a full disk (Linux; elsewhere it does nothing). Child processes
// inherit the limit, so end it before running tools.
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes) {
#ifdef Q_OS_LINUX
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        previous = limit.rlim_cur;
        // The write must fail with an error instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = rlim_t(bytes);
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
        (void)bytes;
#endif
    }
    ~FileSizeLimit() {
#ifdef Q_OS_LINUX
        if (active) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(previous);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
#endif
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    static bool supported() {
#ifdef Q_OS_LINUX
        return true;
#else
        return false;
#endif
    }

private:
    unsigned long long previous = 0;
    bool active = false;
};
