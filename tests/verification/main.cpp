// Runs every verification test class in one program, with the settings store
// in a scratch folder of its own and the program's identity and icon.
#include "TestClasses.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

std::vector<TestFactory>& testClasses() {
    static std::vector<TestFactory> classes;
    return classes;
}

int main(int argc, char* argv[]) {
    QTemporaryDir settingsHome;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());

    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tornwic"));
    QApplication::setApplicationName(QStringLiteral("Helivane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/helivane.png")));
    QApplication::setStyle(QStringLiteral("Fusion"));

    int status = 0;
    for (const auto& make : testClasses()) {
        std::unique_ptr<QObject> test = make();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
