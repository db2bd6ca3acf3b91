#include "ProgramInformationDialogTest.h"

#include "FakeDialogs.h"
#include "LocalHttpServer.h"
#include "about/ProgramInformation.h"
#include "about/ProgramInformationDialog.h"
#include "about/UpdateClient.h"
#include "i18n/Languages.h"
#include "i18n/Localization.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

Q_DECLARE_METATYPE(InstallerStart)

namespace {

QString labelText(QWidget& dialog, const char* name) {
    auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

bool updateEnabled(QWidget& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->isEnabled();
}

UpdateInfo release(const QString& version, const QString& primary = QString(),
                   const QString& secondary = QString(), const QString& sha256 = QString()) {
    return UpdateInfo{version, primary, secondary, sha256};
}

const QString rejectedText = QStringLiteral(
    "The downloaded file does not match the published SHA-256 signature. The update will "
    "not be started.");

} // namespace

void ProgramInformationDialogTest::init() {
    Localization::instance().setLanguage(CatalogEnglish);
}

void ProgramInformationDialogTest::cleanup() {
    QSettings().remove(QStringLiteral("update"));
    QSettings().remove(QStringLiteral("about"));
}

void ProgramInformationDialogTest::showsContentAndStartsCheck() {
    // A plain-http address from the settings reaches the client, which refuses it.
    QSettings().setValue("update/serverUrl", "http://127.0.0.1:9/helivane/");
    QSettings().setValue("about/website", "https://maker.example/coils");
    QSettings().setValue("about/contact", "desk@maker.example");
    FakeDialogs fake;
    bool inspected = false;
    fake.onExec = [&](QDialog& dialog) {
        inspected = true;
        [&] {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Program information"));
            QCOMPARE(labelText(dialog, "programTitle"), QStringLiteral("HELIVANE"));
            QCOMPARE(labelText(dialog, "programNameValue"), QStringLiteral("HELIVANE"));
            QCOMPARE(labelText(dialog, "installedVersionValue"), QStringLiteral("0.4.7"));
            QCOMPARE(labelText(dialog, "onlineVersionValue"), QStringLiteral("Checking..."));
            QCOMPARE(labelText(dialog, "compilationYearValue"),
                     QString::fromLatin1(__DATE__).right(4));
            QCOMPARE(labelText(dialog, "updateStatus"),
                     QStringLiteral("Checking online version..."));
            QVERIFY(!updateEnabled(dialog));
            QVERIFY(
                labelText(dialog, "websiteLink").contains("href=\"https://maker.example/coils\""));
            QVERIFY(
                labelText(dialog, "contactLink").contains("href=\"mailto:desk@maker.example\""));

            auto* form = dialog.findChild<QFormLayout*>();
            QVERIFY(form);
            QStringList rows;
            for (int row = 0; row < form->rowCount(); ++row)
                rows << qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget())
                            ->text();
            QCOMPARE(rows, (QStringList{"Program name:", "Installed version:", "Online version:",
                                        "Compilation year:", "Website:", "Suggestions:"}));

            auto* icon = dialog.findChild<QLabel*>(QStringLiteral("programIcon"));
            QCOMPARE(icon->size(), QSize(104, 104));
            QVERIFY(!icon->pixmap().isNull());
            QVERIFY(icon->pixmap().width() <= 96 && icon->pixmap().height() <= 96);
            QVERIFY(icon->pixmap().width() == 96 || icon->pixmap().height() == 96);
            const QFont title = dialog.findChild<QLabel*>(QStringLiteral("programTitle"))->font();
            QVERIFY(title.bold());
            QCOMPARE(title.pointSizeF(), dialog.font().pointSizeF() + 6);

            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            QVERIFY(buttons->button(QDialogButtonBox::Close));

            // The check started before the dialog ran.
            QTRY_COMPARE(labelText(dialog, "onlineVersionValue"), QStringLiteral("Not available"));
            QVERIFY(labelText(dialog, "updateStatus").contains("https"));
            buttons->button(QDialogButtonBox::Close)->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }();
        return dialog.result();
    };
    bool asked = false;
    showProgramInformation(
        nullptr, [&] { return asked = true; }, [] {});
    QVERIFY(inspected);
    QCOMPARE(fake.execCount, 1);
    QVERIFY(fake.boxes.isEmpty());
    QVERIFY(!asked);
}

void ProgramInformationDialogTest::checkedAnswer_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("enabled");
    const QString link = QStringLiteral("https://dl.example/setup.exe");
    QTest::newRow("newer, numerically") << "0.4.10" << link << ""
                                        << "0.4.10"
                                        << "Online installer ready." << true;
    QTest::newRow("newer, secondary link only") << "0.5"
                                                << "" << link << "0.5"
                                                << "Online installer ready." << true;
    QTest::newRow("same version") << "0.4.7" << link << link << "0.4.7"
                                  << "" << false;
    QTest::newRow("older version") << "0.4.6" << link << ""
                                   << "0.4.6"
                                   << "" << false;
    QTest::newRow("newer without links") << "0.4.10"
                                         << ""
                                         << ""
                                         << "0.4.10"
                                         << "Online installer ready." << false;
    QTest::newRow("no release") << "" << link << ""
                                << "Not available"
                                << "Online version not available." << false;
}

void ProgramInformationDialogTest::checkedAnswer() {
    QFETCH(QString, version);
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    ProgramInformationDialog dialog(nullptr, {}, {});
    // A newer release first, so that every row has to switch the state itself.
    dialog.onUpdateChecked(release("9.0", "https://dl.example/old.exe"));
    dialog.onUpdateChecked(release(version, primary, secondary));
    QTEST(labelText(dialog, "onlineVersionValue"), "shown");
    QTEST(labelText(dialog, "updateStatus"), "status");
    QTEST(updateEnabled(dialog), "enabled");
    QCOMPARE(dialog.storedInfo().version, version);
}

void ProgramInformationDialogTest::networkErrorAnswer_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");
    QTest::newRow("no message") << ""
                                << "Network error while checking updates.";
    QTest::newRow("message") << "Network error: Host not found"
                             << "Network error: Host not found";
}

void ProgramInformationDialogTest::networkErrorAnswer() {
    QFETCH(QString, message);
    ProgramInformationDialog dialog(nullptr, {}, {});
    dialog.onUpdateChecked(release("0.5", "https://dl.example/setup.exe"));
    QVERIFY(updateEnabled(dialog));
    dialog.onNetworkError(message);
    QCOMPARE(labelText(dialog, "onlineVersionValue"), QStringLiteral("Not available"));
    QTEST(labelText(dialog, "updateStatus"), "status");
    QVERIFY(!updateEnabled(dialog));
}

void ProgramInformationDialogTest::refusesUnusableLink_data() {
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");
    QTest::newRow("http primary, good secondary") << "http://dl.example/setup.exe"
                                                  << "https://mirror.example/setup.exe";
    QTest::newRow("https without host") << "https:///setup.exe"
                                        << "";
    QTest::newRow("other scheme") << "ftp://dl.example/setup.exe"
                                  << "";
}

void ProgramInformationDialogTest::refusesUnusableLink() {
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    FakeDialogs fake;
    ProgramInformationDialog dialog(nullptr, {}, {});
    dialog.onUpdateChecked(release("0.5", primary, secondary, "00"));
    QVERIFY(updateEnabled(dialog));
    dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
    QCOMPARE(fake.boxes.size(), 1);
    QCOMPARE(fake.boxes[0].kind, QStringLiteral("warning"));
    QCOMPARE(fake.boxes[0].title, QStringLiteral("Update"));
    QCOMPARE(fake.boxes[0].text,
             QStringLiteral("The server did not return a valid download link."));
    QCOMPARE(labelText(dialog, "updateStatus"), QStringLiteral("Online installer ready."));
    QVERIFY(dialog.downloadDestination().isEmpty());
}

void ProgramInformationDialogTest::downloadGoesToDownloadFolder() {
    FakeDialogs fake;
    ProgramInformationDialog dialog(nullptr, {}, {});
    // Nothing listens on port 9: the download fails quickly without leaving the machine.
    dialog.onUpdateChecked(release("0.5/beta", "", "https://127.0.0.1:9/setup.exe", "00"));
    dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->click();
    QVERIFY(fake.boxes.isEmpty());
    QCOMPARE(labelText(dialog, "updateStatus"), QStringLiteral("Downloading update..."));
    QVERIFY(!updateEnabled(dialog));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QCOMPARE(dialog.downloadDestination(),
             QDir(folder).filePath(QStringLiteral("HELIVANE-Setup-0.5_beta.exe")));
    QVERIFY(QDir(folder).exists());

    QTRY_COMPARE(labelText(dialog, "onlineVersionValue"), QStringLiteral("Not available"));
    QVERIFY(!labelText(dialog, "updateStatus").isEmpty());
    QVERIFY(!QFile::exists(dialog.downloadDestination()));
}

void ProgramInformationDialogTest::downloadedInstaller_data() {
    const QByteArray content = "MZ installer";
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("proceed");
    QTest::addColumn<InstallerStart>("outcome");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<bool>("launched");
    QTest::addColumn<bool>("finished"); // markSaved, accepted and quit
    QTest::addColumn<bool>("startWarning");

    QTest::newRow("upper-case digest, started")
        << digest.toUpper() << true << true << InstallerStart::Started << false << true << true
        << false;
    QTest::newRow("lower-case digest, started")
        << digest << true << true << InstallerStart::Started << false << true << true << false;
    QTest::newRow("mismatch") << QString(64, u'a') << true << true << InstallerStart::Started
                              << true << false << false << false;
    QTest::newRow("empty digest") << "" << true << true << InstallerStart::Started << true << false
                                  << false << false;
    QTest::newRow("unreadable file")
        << digest << false << true << InstallerStart::Started << true << false << false << false;
    QTest::newRow("unsaved changes kept")
        << digest << true << false << InstallerStart::Started << false << false << false << false;
    QTest::newRow("elevation declined")
        << digest << true << true << InstallerStart::Cancelled << false << true << false << false;
    QTest::newRow("cannot start") << digest << true << true << InstallerStart::Failed << false
                                  << true << false << true;
}

void ProgramInformationDialogTest::downloadedInstaller() {
    QFETCH(QString, published);
    QFETCH(bool, fileExists);
    QFETCH(bool, proceed);
    QFETCH(InstallerStart, outcome);
    QFETCH(bool, rejected);
    QFETCH(bool, launched);
    QFETCH(bool, finished);
    QFETCH(bool, startWarning);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HELIVANE-Setup-0.5.exe"));
    if (fileExists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MZ installer");
    }
    FakeDialogs fake;
    FakeLauncher launcher;
    launcher.outcome = outcome;
    int asked = 0;
    int saved = 0;
    int quits = 0;
    ProgramInformationDialog dialog(
        nullptr,
        [&] {
            ++asked;
            return proceed;
        },
        [&] { ++saved; });
    dialog.setInstallerLauncher(&launcher);
    dialog.setQuitFunction([&] {
        QCOMPARE(saved, 1); // modified is cleared before the quit closes the window
        ++quits;
    });
    dialog.onUpdateChecked(release("0.5", "https://dl.example/setup.exe", "", published));
    dialog.findChild<QPushButton*>(QStringLiteral("updateButton"))->setEnabled(false);

    dialog.onUpdateDownloaded(path);

    QVERIFY(updateEnabled(dialog));
    QCOMPARE(labelText(dialog, "updateStatus"),
             rejected ? QStringLiteral("Downloaded installer rejected.")
                      : QStringLiteral("Online installer ready."));
    QCOMPARE(asked, rejected ? 0 : 1);
    QCOMPARE(launcher.calls, launched ? 1 : 0);
    QCOMPARE(saved, finished ? 1 : 0);
    QCOMPARE(quits, finished ? 1 : 0);
    QCOMPARE(dialog.result(), finished ? int(QDialog::Accepted) : int(QDialog::Rejected));

    QList<FakeDialogs::Box> expected;
    if (rejected)
        expected.append({QStringLiteral("critical"), QStringLiteral("Update"), rejectedText});
    if (startWarning)
        expected.append({QStringLiteral("warning"), QStringLiteral("Update"),
                         QStringLiteral("The installer was downloaded but could not be started "
                                        "automatically.\n\nOpen this file manually:\n%1")
                             .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(fake.boxes.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(fake.boxes[i].kind, expected[i].kind);
        QCOMPARE(fake.boxes[i].title, expected[i].title);
        QCOMPARE(fake.boxes[i].text, expected[i].text);
    }
    if (launched) {
        QCOMPARE(launcher.path, QDir::toNativeSeparators(path));
        QCOMPARE(launcher.owner, &dialog);
    }
    QVERIFY(QFile::exists(path) == fileExists); // a rejected file stays where it is
}

void ProgramInformationDialogTest::installerReceivesProcessAndLanguage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.exe"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex());

    Localization::instance().setLanguage(CatalogGerman);
    FakeDialogs fake;
    FakeLauncher launcher;
    ProgramInformationDialog dialog(nullptr, {}, {});
    dialog.setInstallerLauncher(&launcher);
    dialog.setQuitFunction([] {});
    dialog.onUpdateChecked(release("0.5", "https://dl.example/setup.exe", "", digest));
    dialog.onUpdateDownloaded(path);
    Localization::instance().setLanguage(CatalogEnglish);

    QCOMPARE(launcher.calls, 1);
    QCOMPARE(launcher.parameters,
             QStringLiteral("/SILENT /SP- /NORESTART /SUPPRESSMSGBOXES /HELIVANEUPDATE=%1 "
                            "/LANG=german")
                 .arg(QCoreApplication::applicationPid()));
}

void ProgramInformationDialogTest::checkAgainstLocalServer() {
    LocalHttpServer server;
    QVERIFY(server.start());
    LocalHttpServer::Response manifest;
    manifest.body = R"({"product":"HELIVANE","version":"0.4.10",
        "primaryUrl":"https://dl.example/HELIVANE-Setup-0.4.10.exe","sha256":"00"})";
    server.route(QStringLiteral("/feed/stable.json"), manifest);

    ProgramInformationDialog dialog(nullptr, {}, {});
    dialog.updateClient().setServerUrl(server.url(QStringLiteral("/feed")));
    dialog.updateClient().setAllowInsecureLoopback(true);
    dialog.startCheck();
    QTRY_COMPARE(labelText(dialog, "onlineVersionValue"), QStringLiteral("0.4.10"));
    QCOMPARE(labelText(dialog, "updateStatus"), QStringLiteral("Online installer ready."));
    QVERIFY(updateEnabled(dialog));
    QCOMPARE(server.requests.size(), 1);
    const QUrlQuery query(server.requests[0].url);
    QCOMPARE(query.queryItemValue(QStringLiteral("product")), QStringLiteral("HELIVANE"));
    QCOMPARE(query.queryItemValue(QStringLiteral("channel")), QStringLiteral("stable"));
    QCOMPARE(query.queryItemValue(QStringLiteral("version")), QStringLiteral("0.4.7"));
    QCOMPARE(server.requests[0].headers.value("user-agent"), QByteArray("HELIVANE/0.4.7"));
}

void ProgramInformationDialogTest::screenshots() {
    // Pictures for a look at the layout; they land in the test's working folder.
    const struct {
        int language;
        bool failed;
        const char* file;
    } shots[] = {{CatalogEnglish, false, "about-dialog-en.png"},
                 {CatalogChinese, false, "about-dialog-zh.png"},
                 {CatalogGerman, false, "about-dialog-de.png"},
                 {CatalogItalian, false, "about-dialog-it.png"},
                 {CatalogEnglish, true, "about-dialog-error-en.png"}};
    for (const auto& shot : shots) {
        Localization::instance().setLanguage(shot.language);
        ProgramInformationDialog dialog(nullptr, {}, {});
        if (shot.failed)
            dialog.onNetworkError(QStringLiteral(
                "Network error: Error transferring https://updates.tornwic.example/helivane/"
                "stable.json?product=HELIVANE&channel=stable&version=0.4.7 - server replied: "
                "Service Unavailable"));
        else
            dialog.onUpdateChecked(release("0.4.10", "https://dl.example/setup.exe"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage image = dialog.grab().toImage();
        QVERIFY(image.save(QLatin1String(shot.file)));
        // Nothing is cut off: the dialog got at least the room its layout asks for.
        QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        QVERIFY(dialog.height() >= dialog.minimumSizeHint().height());
    }
    Localization::instance().setLanguage(CatalogEnglish);
}
