// Runs the built program with its command-line switches, headless, with a
// settings folder of its own.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int EXIT_TIMEOUT_MS = 60000;

} // namespace

class AppTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void smokeTestQuitsAtOnce();
    void previewWritesTheWindowPicture_data();
    void previewWritesTheWindowPicture();
    void previewFailsWhenThePictureCannotBeWritten();
    void unknownSwitchesStartNormally_data();
    void unknownSwitchesStartNormally();

private:
    // Starts the program in work with the arguments; a scratch home for it.
    void start(QProcess& process, const QStringList& arguments);

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> work;
};

void AppTest::init() {
    home = std::make_unique<QTemporaryDir>();
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid() && work->isValid());
}

void AppTest::start(QProcess& process, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(work->path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(HELIVANE_EXECUTABLE), arguments);
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
}

void AppTest::smokeTestQuitsAtOnce() {
    QProcess process;
    start(process, {QStringLiteral("--smoke-test")});
    QVERIFY(process.waitForFinished(EXIT_TIMEOUT_MS));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("preview.png"))));
}

void AppTest::previewWritesTheWindowPicture_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("alone") << QStringList{QStringLiteral("--preview")};
    QTest::newRow("before smoke test")
        << QStringList{QStringLiteral("--preview"), QStringLiteral("--smoke-test")};
    QTest::newRow("after smoke test")
        << QStringList{QStringLiteral("--smoke-test"), QStringLiteral("--preview")};
    QTest::newRow("with other arguments") << QStringList{
        QStringLiteral("project.helivane"), QStringLiteral("--preview"), QStringLiteral("-x")};
}

void AppTest::previewWritesTheWindowPicture() {
    QFETCH(QStringList, arguments);
    QProcess process;
    start(process, arguments);
    QVERIFY(process.waitForFinished(EXIT_TIMEOUT_MS));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QImage picture(work->filePath(QStringLiteral("preview.png")));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(1460, 900));
}

void AppTest::previewFailsWhenThePictureCannotBeWritten() {
    // A folder in the picture's place: not writable even for root.
    QVERIFY(QDir(work->path()).mkdir(QStringLiteral("preview.png")));
    QProcess process;
    start(process, {QStringLiteral("--preview")});
    QVERIFY(process.waitForFinished(EXIT_TIMEOUT_MS));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
}

void AppTest::unknownSwitchesStartNormally_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("capitals") << QStringList{QStringLiteral("--Preview")};
    QTest::newRow("appended") << QStringList{QStringLiteral("--smoke-test2")};
    QTest::newRow("prefix only") << QStringList{QStringLiteral("--preview=yes"),
                                                QStringLiteral("-smoke-test")};
}

void AppTest::unknownSwitchesStartNormally() {
    QFETCH(QStringList, arguments);
    QProcess process;
    start(process, arguments);
    // A normal run waits in its event loop: still running after a while.
    QVERIFY(!process.waitForFinished(4000));
    QCOMPARE(process.state(), QProcess::Running);
    QVERIFY(!QFile::exists(work->filePath(QStringLiteral("preview.png"))));
    process.kill();
    QVERIFY(process.waitForFinished(EXIT_TIMEOUT_MS));
}

QTEST_GUILESS_MAIN(AppTest)

#include "AppTest.moc"
