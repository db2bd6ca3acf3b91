#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// Every test class of the program registers itself here.
std::vector<TestFactory>& testClasses();

template <typename T> struct RegisterTest {
    RegisterTest() {
        testClasses().push_back([] { return std::make_unique<T>(); });
    }
};
