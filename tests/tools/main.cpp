#include "ToolsEvaluationTest.h"
#include "ToolsLayoutTest.h"
#include "ToolsVerificationTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        ToolsLayoutTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ToolsEvaluationTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ToolsVerificationTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
