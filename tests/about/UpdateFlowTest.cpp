#include "UpdateFlowTest.h"

#include "FakeDialogs.h"
#include "LocalHttpServer.h"
#include "LoopbackCertificate.h"
#include "about/ProgramInformation.h"
#include "about/ProgramInformationDialog.h"
#include "i18n/Languages.h"
#include "i18n/Localization.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

namespace {

constexpr int waitMs = 10000;
const QString installerName = QStringLiteral("HELIVANE-Setup-1.0_beta.exe");
const QString downloadingText = QStringLiteral("Downloading update...");
const QString readyText = QStringLiteral("Online installer ready.");

// Large enough for several digest reads and many TLS records.
QByteArray installerBytes() {
    QByteArray bytes = "MZ";
    quint32 state = 2463534242u;
    while (bytes.size() < 2 * 1024 * 1024 + 777) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes.append(char(state & 0xff));
    }
    return bytes;
}

QString upperSha256(const QByteArray& bytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
}

LocalHttpServer::Response served(const QByteArray& body) {
    LocalHttpServer::Response response;
    response.body = body;
    response.headers = {{"Content-Type", "application/octet-stream"}};
    return response;
}

LocalHttpServer::Response manifest(const QUrl& download, const QString& sha256) {
    const QJsonObject object{{"product", "HELIVANE"},
                             {"channel", "stable"},
                             {"version", "1.0/beta"},
                             {"primaryUrl", download.toString()},
                             {"sha256", sha256}};
    LocalHttpServer::Response response;
    response.body = QJsonDocument(object).toJson();
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

LocalHttpServer::Response redirectTo(const QUrl& target) {
    LocalHttpServer::Response response;
    response.status = 302;
    response.headers = {{"Location", target.toEncoded()}};
    return response;
}

QString downloadFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString expectedDestination() {
    return QDir(downloadFolder()).filePath(installerName);
}

// The installer and any partial file of its download.
QStringList installerFiles() {
    return QDir(downloadFolder())
        .entryList({installerName + u'*'}, QDir::Files | QDir::Hidden, QDir::Name);
}

void removeInstallerFiles() {
    for (const QString& name : installerFiles())
        QFile::remove(QDir(downloadFolder()).filePath(name));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString labelText(QWidget& dialog, const char* name) {
    auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

QPushButton& updateButton(QWidget& dialog) {
    return *dialog.findChild<QPushButton*>(QStringLiteral("updateButton"));
}

QStringList requestedPaths(const LocalHttpServer& server) {
    QStringList paths;
    for (const auto& request : server.requests)
        paths << QString::fromLatin1(request.method) + u' ' + request.path;
    return paths;
}

// Opens the dialog the way the main window does, with the update server taken
// from the settings, and hands the shown dialog to a test body.
struct DialogRun {
    FakeDialogs boxes;
    FakeLauncher launcher;
    bool proceed = true;
    int asked = 0;
    int saved = 0;
    int quits = 0;
    int savedAtQuit = -1;
    bool bodyDone = false;

    void run(const QUrl& server, const std::function<void(ProgramInformationDialog&)>& body) {
        QSettings().setValue(QStringLiteral("update/serverUrl"), server.toString());
        boxes.onExec = [&](QDialog& shown) {
            auto* dialog = qobject_cast<ProgramInformationDialog*>(&shown);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->setInstallerLauncher(&launcher);
            dialog->setQuitFunction([this] {
                savedAtQuit = saved;
                ++quits;
            });
            dialog->show();
            body(*dialog);
            return dialog->result();
        };
        showProgramInformation(
            nullptr,
            [this] {
                ++asked;
                return proceed;
            },
            [this] { ++saved; });
    }
};

// Waits for the check, clicks Update and waits until the download is handled.
void checkAndDownload(ProgramInformationDialog& dialog) {
    QTRY_COMPARE_WITH_TIMEOUT(labelText(dialog, "onlineVersionValue"), QStringLiteral("1.0/beta"),
                              waitMs);
    QCOMPARE(labelText(dialog, "updateStatus"), readyText);
    QVERIFY(updateButton(dialog).isEnabled());

    QTest::mouseClick(&updateButton(dialog), Qt::LeftButton);
    QCOMPARE(labelText(dialog, "updateStatus"), downloadingText);
    QVERIFY(!updateButton(dialog).isEnabled());
    QCOMPARE(dialog.downloadDestination(), expectedDestination());
    QTRY_VERIFY_WITH_TIMEOUT(labelText(dialog, "updateStatus") != downloadingText, waitMs);
}

} // namespace

UpdateFlowTest::UpdateFlowTest() = default;
UpdateFlowTest::~UpdateFlowTest() = default;

void UpdateFlowTest::initTestCase() {
    QVERIFY2(QSslSocket::supportsSsl(), "no TLS backend");
    QVERIFY(!loopbackCertificate().isNull());
    QVERIFY(!loopbackKey().isNull());
    trust = std::make_unique<TrustedLoopbackCertificate>();
}

void UpdateFlowTest::cleanupTestCase() {
    trust.reset();
}

void UpdateFlowTest::init() {
    Localization::instance().setLanguage(CatalogEnglish);
    removeInstallerFiles();
}

void UpdateFlowTest::cleanup() {
    removeInstallerFiles();
    QSettings().remove(QStringLiteral("update"));
}

void UpdateFlowTest::untrustedServerIsRefused() {
    // Without the test's trust the self-signed server must fail the handshake.
    trust.reset();
    LocalHttpServer server;
    QVERIFY(server.startTls(loopbackServerConfiguration()));
    server.route(QStringLiteral("/stable.json"),
                 manifest(server.url(QStringLiteral("/files/setup.exe")), QString(64, u'0')));
    DialogRun run;
    run.run(server.url(QStringLiteral("/")), [&](ProgramInformationDialog& dialog) {
        QTRY_COMPARE_WITH_TIMEOUT(labelText(dialog, "onlineVersionValue"),
                                  QStringLiteral("Not available"), waitMs);
        QVERIFY2(labelText(dialog, "updateStatus").startsWith(QStringLiteral("Network error:")),
                 qPrintable(labelText(dialog, "updateStatus")));
        QVERIFY(!updateButton(dialog).isEnabled());
        run.bodyDone = true;
    });
    trust = std::make_unique<TrustedLoopbackCertificate>();
    QVERIFY(run.bodyDone);
    QVERIFY(server.requests.isEmpty()); // no request got through the failed handshake
}

void UpdateFlowTest::updateThroughDialog_data() {
    QTest::addColumn<bool>("tampered");
    QTest::addColumn<bool>("proceed");
    QTest::newRow("verified installer started") << false << true;
    QTest::newRow("tampered installer rejected") << true << true;
    QTest::newRow("unsaved changes kept") << false << false;
}

void UpdateFlowTest::updateThroughDialog() {
    QFETCH(bool, tampered);
    QFETCH(bool, proceed);
    const QByteArray published = installerBytes();
    QByteArray sent = published;
    if (tampered)
        sent[sent.size() / 2] = char(sent[sent.size() / 2] ^ 0x01);
    const bool started = !tampered && proceed;

    LocalHttpServer server;
    QVERIFY(server.startTls(loopbackServerConfiguration()));
    server.route(QStringLiteral("/stable.json"),
                 manifest(server.url(QStringLiteral("/files/setup.exe")), upperSha256(published)));
    server.route(QStringLiteral("/files/setup.exe"), served(sent));

    DialogRun run;
    run.proceed = proceed;
    run.run(server.url(QStringLiteral("/")), [&](ProgramInformationDialog& dialog) {
        checkAndDownload(dialog);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(labelText(dialog, "updateStatus"),
                 tampered ? QStringLiteral("Downloaded installer rejected.") : readyText);
        QVERIFY(updateButton(dialog).isEnabled());
        QCOMPARE(dialog.isVisible(), !started);
        QCOMPARE(dialog.result(), started ? int(QDialog::Accepted) : int(QDialog::Rejected));
        run.bodyDone = true;
    });
    QVERIFY(run.bodyDone);

    // A rejected file stays where it is, as downloaded.
    QCOMPARE(installerFiles(), QStringList{installerName});
    QVERIFY(fileBytes(expectedDestination()) == sent);

    if (tampered) {
        QCOMPARE(run.boxes.boxes.size(), 1);
        QCOMPARE(run.boxes.boxes[0].kind, QStringLiteral("critical"));
        QCOMPARE(run.boxes.boxes[0].title, QStringLiteral("Update"));
        QCOMPARE(run.boxes.boxes[0].text,
                 QStringLiteral("The downloaded file does not match the published SHA-256 "
                                "signature. The update will not be started."));
    } else {
        QVERIFY(run.boxes.boxes.isEmpty());
    }
    QCOMPARE(run.asked, tampered ? 0 : 1);
    QCOMPARE(run.launcher.calls, started ? 1 : 0);
    QCOMPARE(run.saved, started ? 1 : 0);
    QCOMPARE(run.quits, started ? 1 : 0);
    if (started) {
        const QString native =
            QDir::toNativeSeparators(QFileInfo(expectedDestination()).absoluteFilePath());
        QCOMPARE(run.launcher.path, native);
        QVERIFY(QFileInfo(run.launcher.path).isAbsolute());
        QCOMPARE(run.launcher.parameters,
                 QStringLiteral("/SILENT /SP- /NORESTART /SUPPRESSMSGBOXES /HELIVANEUPDATE=%1 "
                                "/LANG=english")
                     .arg(QCoreApplication::applicationPid()));
        QVERIFY(run.launcher.owner);
        QCOMPARE(run.savedAtQuit, 1); // modified is cleared before the program quits
    }

    QCOMPARE(requestedPaths(server), (QStringList{"GET /stable.json", "GET /files/setup.exe"}));
    const QUrlQuery query(server.requests[0].url);
    QCOMPARE(query.queryItemValue(QStringLiteral("product")), QStringLiteral("HELIVANE"));
    QCOMPARE(query.queryItemValue(QStringLiteral("channel")), QStringLiteral("stable"));
    QCOMPARE(query.queryItemValue(QStringLiteral("version")), QStringLiteral("0.4.7"));
    QCOMPARE(server.requests[1].headers.value("user-agent"), QByteArray("HELIVANE/0.4.7"));
}

void UpdateFlowTest::downloadRedirect_data() {
    QTest::addColumn<bool>("toHttps");
    QTest::newRow("https to http refused") << false;
    QTest::newRow("https to https followed") << true;
}

void UpdateFlowTest::downloadRedirect() {
    QFETCH(bool, toHttps);
    const QByteArray installer = installerBytes();
    LocalHttpServer server;
    QVERIFY(server.startTls(loopbackServerConfiguration()));
    // A plain server that would hand out the installer, were the redirect followed.
    LocalHttpServer plain;
    QVERIFY(plain.start());
    plain.route(QStringLiteral("/files/setup.exe"), served(installer));

    server.route(QStringLiteral("/stable.json"),
                 manifest(server.url(QStringLiteral("/files/setup.exe")), upperSha256(installer)));
    server.route(QStringLiteral("/files/setup.exe"),
                 redirectTo(toHttps ? server.url(QStringLiteral("/files/moved.exe"))
                                    : plain.url(QStringLiteral("/files/setup.exe"))));
    server.route(QStringLiteral("/files/moved.exe"), served(installer));

    DialogRun run;
    run.run(server.url(QStringLiteral("/")), [&](ProgramInformationDialog& dialog) {
        checkAndDownload(dialog);
        if (QTest::currentTestFailed())
            return;
        if (toHttps) {
            QCOMPARE(labelText(dialog, "updateStatus"), readyText);
        } else {
            QCOMPARE(labelText(dialog, "updateStatus"),
                     QStringLiteral("The update server redirected to an address that is not "
                                    "https."));
            QCOMPARE(labelText(dialog, "onlineVersionValue"), QStringLiteral("Not available"));
            QVERIFY(!updateButton(dialog).isEnabled());
        }
        run.bodyDone = true;
    });
    QVERIFY(run.bodyDone);

    QVERIFY(run.boxes.boxes.isEmpty());
    QVERIFY(plain.requests.isEmpty());
    if (toHttps) {
        QCOMPARE(requestedPaths(server),
                 (QStringList{"GET /stable.json", "GET /files/setup.exe", "GET /files/moved.exe"}));
        QVERIFY(fileBytes(expectedDestination()) == installer);
        QCOMPARE(run.launcher.calls, 1);
    } else {
        QCOMPARE(requestedPaths(server), (QStringList{"GET /stable.json", "GET /files/setup.exe"}));
        QCOMPARE(installerFiles(), QStringList()); // neither the installer nor a partial file
        QCOMPARE(run.asked, 0);
        QCOMPARE(run.launcher.calls, 0);
    }
}
