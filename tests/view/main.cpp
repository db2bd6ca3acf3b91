#include "CoilViewTest.h"
#include "DrawingTest.h"
#include "HiDpiTest.h"
#include "ModelTest.h"
#include "RasterizerTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    // The run on a high-density screen (QT_SCALE_FACTOR=2) checks only that.
    if (app.devicePixelRatio() != 1.0) {
        HiDpiTest test;
        return QTest::qExec(&test, argc, argv) == 0 ? 0 : 1;
    }
    {
        CoilViewTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        DrawingTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        RasterizerTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        ModelTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
