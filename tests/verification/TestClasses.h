#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Every test class of this program registers a factory here.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& testClasses();

template <typename T> struct RegisterTest {
    RegisterTest() {
        testClasses().push_back([] { return std::make_unique<T>(); });
    }
};
