// What the command line asks for, and a project file given on it.
#include "TestClasses.h"
#include "WorkbenchFixture.h"

#include "project/ProjectFile.h"
#include "workbench/StartupArguments.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class StartupArgumentsTest : public QObject {
    Q_OBJECT
private slots:
    void switchesAndFiles_data();
    void switchesAndFiles();
    void projectFromTheCommandLineOpens();
    void damagedFileFromTheCommandLineKeepsTheStartProject();
};

void StartupArgumentsTest::switchesAndFiles_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("path");
    const QString program = QStringLiteral("helivane");
    QTest::newRow("nothing") << QStringList{program} << int(StartupRequest::Interactive)
                             << QString();
    QTest::newRow("file") << QStringList{program, "/tmp/coil.helivane"}
                          << int(StartupRequest::OpenProject) << "/tmp/coil.helivane";
    QTest::newRow("relative file") << QStringList{program, "coil.helivane"}
                                   << int(StartupRequest::OpenProject) << "coil.helivane";
    QTest::newRow("verify wins") << QStringList{program, "--smoke-test", "--preview",
                                                "--verify-features"}
                                 << int(StartupRequest::VerifyFeatures) << QString();
    QTest::newRow("preview over smoke test") << QStringList{program, "--smoke-test", "--preview"}
                                             << int(StartupRequest::Preview) << QString();
    QTest::newRow("smoke test") << QStringList{program, "--smoke-test"}
                                << int(StartupRequest::SmokeTest) << QString();
    QTest::newRow("switch ignores the file") << QStringList{program, "a.helivane", "--smoke-test"}
                                             << int(StartupRequest::SmokeTest) << QString();
    QTest::newRow("other capitals start normally")
        << QStringList{program, "--Preview"} << int(StartupRequest::Interactive) << QString();
    QTest::newRow("appended text starts normally")
        << QStringList{program, "--smoke-test2"} << int(StartupRequest::Interactive) << QString();
    QTest::newRow("two files are not a project") << QStringList{program, "a.helivane", "b.helivane"}
                                                 << int(StartupRequest::Interactive) << QString();
}

void StartupArgumentsTest::switchesAndFiles() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, path);
    const StartupRequest request = parseStartupArguments(arguments);
    QCOMPARE(int(request.action), action);
    QCOMPARE(request.projectPath, path);
}

void StartupArgumentsTest::projectFromTheCommandLineOpens() {
    QTemporaryDir dir;
    const QString path = dir.filePath("coil.helivane");
    coil::ProjectDocument project;
    project.title = QStringLiteral("From the file manager");
    project.geometry.formerMm = 31.5;
    coil::writeProjectFile(path, project);

    WorkbenchFixture f;
    const StartupRequest request = parseStartupArguments({QStringLiteral("helivane"), path});
    QVERIFY(f.window().openProjectFile(request.projectPath));
    QCOMPARE(f.window().titleEdit->text(), project.title);
    QCOMPARE(f.window().dimensionSpins[0]->value(), 31.5);
    QCOMPARE(f.window().currentFilePath, path);
    QVERIFY(!f.window().modified);
    QCOMPARE(f.fake().count("warning"), 0);
}

void StartupArgumentsTest::damagedFileFromTheCommandLineKeepsTheStartProject() {
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.helivane");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"tornwic.helivane\", \"schemaVersion\": 2, ");
    file.close();

    WorkbenchFixture f;
    const coil::ProjectDocument before = f.window().collectProject();
    QVERIFY(!f.window().openProjectFile(path));
    QCOMPARE(f.fake().count("warning"), 1);
    QCOMPARE(f.fake().last("warning").text,
             QStringLiteral("Operation failed. Check file and dimensions."));
    QVERIFY(f.window().collectProject() == before);
    QVERIFY(f.window().currentFilePath.isEmpty());
    QVERIFY(!f.window().modified);
    QCOMPARE(f.window().results.size(), std::size_t(15));
}

std::unique_ptr<QObject> makeStartupArgumentsTest() {
    return std::make_unique<StartupArgumentsTest>();
}

#include "StartupArgumentsTest.moc"
