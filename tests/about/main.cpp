#include "ProgramInformationDialogTest.h"
#include "ReleaseSigningTest.h"
#include "UpdateClientTest.h"
#include "UpdateFlowTest.h"
#include "UpdateRulesTest.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tornwic"));
    QCoreApplication::setApplicationName(QStringLiteral("Helivane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.4.7"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The local test server must be reached directly, whatever the environment says.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    int status = 0;
    {
        UpdateRulesTest rules;
        status |= QTest::qExec(&rules, argc, argv);
    }
    {
        ReleaseSigningTest signing;
        status |= QTest::qExec(&signing, argc, argv);
    }
    {
        UpdateClientTest client;
        status |= QTest::qExec(&client, argc, argv);
    }
    {
        ProgramInformationDialogTest dialog;
        status |= QTest::qExec(&dialog, argc, argv);
    }
    {
        UpdateFlowTest flow;
        status |= QTest::qExec(&flow, argc, argv);
    }
    return status;
}
