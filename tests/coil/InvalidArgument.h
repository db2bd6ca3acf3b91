#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// The message of the std::invalid_argument thrown by f, or "" when none is thrown.
inline QString invalidArgumentOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}
