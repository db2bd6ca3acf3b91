// Runs every test class of the main window in one program, with the
// settings store in a scratch folder of its own.
#include "TestClasses.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

int main(int argc, char* argv[]) {
    QTemporaryDir settingsHome;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());

    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tornwic"));
    QApplication::setApplicationName(QStringLiteral("Helivane"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    // "--class=<name>" as the first argument runs that class alone; the
    // remaining arguments go to Qt Test (function names, -o, ...).
    QStringList arguments = QCoreApplication::arguments();
    QString only;
    if (arguments.size() > 1 && arguments[1].startsWith(QLatin1String("--class="))) {
        only = arguments.takeAt(1).mid(8);
    }
    int status = 0;
    for (const auto& make : testClasses()) {
        std::unique_ptr<QObject> test = make();
        if (!only.isEmpty() && only != QLatin1String(test->metaObject()->className()))
            continue;
        status |= QTest::qExec(test.get(), arguments);
    }
    return status;
}
