#include "UpdateRulesTest.h"

#include "about/AboutSettings.h"
#include "about/InstallerDigest.h"
#include "about/InstallerLauncher.h"
#include "about/UpdateManifest.h"
#include "about/UpdateRules.h"
#include "i18n/Languages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

void UpdateRulesTest::newerVersion_data() {
    QTest::addColumn<QString>("online");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::newRow("numeric, not text") << "0.4.10"
                                       << "0.4.7" << true;
    QTest::newRow("same") << "0.4.7"
                          << "0.4.7" << false;
    QTest::newRow("older") << "0.4.6"
                           << "0.4.7" << false;
    QTest::newRow("major") << "1.0"
                           << "0.4.7" << true;
    QTest::newRow("trailing zero is the same release") << "0.4.7.0"
                                                       << "0.4.7" << false;
    QTest::newRow("longer and greater") << "0.4.7.1"
                                        << "0.4.7" << true;
    QTest::newRow("suffix ignored") << "0.4.8-rc1"
                                    << "0.4.7" << true;
    QTest::newRow("no number") << "beta"
                               << "0.4.7" << false;
}

void UpdateRulesTest::newerVersion() {
    QFETCH(QString, online);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    QCOMPARE(isNewerVersion(online, installed), newer);
}

void UpdateRulesTest::downloadLink_data() {
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("chosen"); // empty: refused
    const QString good = QStringLiteral("https://mirror.example/HELIVANE-Setup-0.5.exe");
    QTest::newRow("primary") << "https://dl.example/a.exe" << good << "https://dl.example/a.exe";
    QTest::newRow("secondary when primary empty") << "" << good << good;
    QTest::newRow("http primary refused despite good secondary")
        << "http://dl.example/a.exe" << good << "";
    QTest::newRow("https without host") << "https:///a.exe"
                                        << ""
                                        << "";
    QTest::newRow("other scheme") << "ftp://dl.example/a.exe"
                                  << ""
                                  << "";
    QTest::newRow("not a url") << "https://dl example/a b.exe"
                               << ""
                               << "";
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
}

void UpdateRulesTest::downloadLink() {
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    QFETCH(QString, chosen);
    UpdateInfo info;
    info.version = QStringLiteral("0.5");
    info.primaryLink = primary;
    info.secondaryLink = secondary;
    const QUrl url = chooseDownloadLink(info);
    QCOMPARE(url.isValid() ? url.toString() : QString(), chosen);
}

void UpdateRulesTest::fileName_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "1.0/beta"
                           << "HELIVANE-Setup-1.0_beta.exe";
    QTest::newRow("empty") << ""
                           << "HELIVANE-Setup-latest.exe";
    QTest::newRow("blank") << "   "
                           << "HELIVANE-Setup-latest.exe";
    QTest::newRow("trimmed") << " 0.4.10 "
                             << "HELIVANE-Setup-0.4.10.exe";
    QTest::newRow("every unusable character") << "a\\b/c:d*e?f\"g<h>i|j"
                                              << "HELIVANE-Setup-a_b_c_d_e_f_g_h_i_j.exe";
    QTest::newRow("no way out of the folder") << "../../x"
                                              << "HELIVANE-Setup-.._.._x.exe";
}

void UpdateRulesTest::fileName() {
    QFETCH(QString, version);
    QFETCH(QString, name);
    QCOMPARE(installerFileName(version), name);
}

void UpdateRulesTest::digest_data() {
    const QByteArray content = "installer bytes";
    const QString lower =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("lower case") << lower << true << true;
    QTest::newRow("upper case") << lower.toUpper() << true << true;
    QTest::newRow("surrounding blanks") << QStringLiteral("  %1\n").arg(lower) << true << true;
    QTest::newRow("mismatch") << QString(lower).replace(0, 1, lower.at(0) == u'0' ? u'1' : u'0')
                              << true << false;
    QTest::newRow("prefix only") << lower.left(32) << true << false;
    QTest::newRow("empty") << QString() << true << false;
    QTest::newRow("unreadable file") << lower << false << false;
}

void UpdateRulesTest::digest() {
    QFETCH(QString, published);
    QFETCH(bool, readable);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.exe"));
    if (readable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("installer bytes");
    }
    QCOMPARE(installerDigestMatches(path, published), accepted);
}

void UpdateRulesTest::digestOfLargeFile() {
    // Spans several 1 MiB reads with a partial last one.
    QByteArray content;
    content.reserve(2621445);
    for (int i = 0; content.size() < 2621445; ++i)
        content.append(char(i * 31 + (i >> 9)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.exe"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    QCOMPARE(fileSha256(path), expected);
    QVERIFY(fileSha256(dir.path()).isEmpty()); // a folder is not readable as a file
}

void UpdateRulesTest::languageName_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("english") << int(CatalogEnglish) << "english";
    QTest::newRow("italian") << int(CatalogItalian) << "italian";
    QTest::newRow("spanish") << int(CatalogSpanish) << "spanish";
    QTest::newRow("french") << int(CatalogFrench) << "french";
    QTest::newRow("german") << int(CatalogGerman) << "german";
    QTest::newRow("russian") << int(CatalogRussian) << "russian";
    QTest::newRow("chinese") << int(CatalogChinese) << "chinesesimplified";
    QTest::newRow("beyond the list") << 7 << "english";
    QTest::newRow("negative") << -1 << "english";
}

void UpdateRulesTest::languageName() {
    QFETCH(int, language);
    QFETCH(QString, name);
    QCOMPARE(installerLanguageName(language), name);
}

void UpdateRulesTest::parameterString() {
    QCOMPARE(installerParameters(4242, CatalogGerman),
             QStringLiteral("/SILENT /SP- /NORESTART /SUPPRESSMSGBOXES /HELIVANEUPDATE=4242 "
                            "/LANG=german"));
}

void UpdateRulesTest::manifestUrlForm() {
    const QUrl url =
        manifestUrl(QUrl(QStringLiteral("https://updates.example/helivane?key=1")),
                    QStringLiteral("HELIVANE"), QStringLiteral("stable"), QStringLiteral("0.4.7"));
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), QStringLiteral("updates.example"));
    QCOMPARE(url.path(), QStringLiteral("/helivane/stable.json"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("key")), QStringLiteral("1"));
    QCOMPARE(query.queryItemValue(QStringLiteral("product")), QStringLiteral("HELIVANE"));
    QCOMPARE(query.queryItemValue(QStringLiteral("channel")), QStringLiteral("stable"));
    QCOMPARE(query.queryItemValue(QStringLiteral("version")), QStringLiteral("0.4.7"));

    // The channel becomes part of the path, so it may not leave the server's folder.
    for (const char* channel : {"../admin", "a/b", "", "st able", "x?y"})
        QVERIFY2(!manifestUrl(QUrl(QStringLiteral("https://updates.example/")),
                              QStringLiteral("HELIVANE"), QLatin1String(channel),
                              QStringLiteral("0.4.7"))
                      .isValid(),
                 channel);
}

void UpdateRulesTest::manifestParse_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("sha256");
    QTest::newRow("full") << QByteArray(R"({"product":"HELIVANE","version":"0.4.10",
        "primaryUrl":"https://a.example/s.exe","secondaryUrl":"https://b.example/s.exe",
        "sha256":"AB12","notes":"ignored"})")
                          << true << "0.4.10"
                          << "https://a.example/s.exe"
                          << "AB12";
    QTest::newRow("no release") << QByteArray(R"({"version":""})") << true << ""
                                << ""
                                << "";
    QTest::newRow("null links") << QByteArray(R"({"version":"1.0","primaryUrl":null})") << true
                                << "1.0"
                                << ""
                                << "";
    QTest::newRow("version missing") << QByteArray(R"({"primaryUrl":"https://a/s"})") << false << ""
                                     << ""
                                     << "";
    QTest::newRow("version a number") << QByteArray(R"({"version":1.0})") << false << ""
                                      << ""
                                      << "";
    QTest::newRow("link a number") << QByteArray(R"({"version":"1","primaryUrl":5})") << false << ""
                                   << ""
                                   << "";
    QTest::newRow("other product")
        << QByteArray(R"({"product":"OTHER","version":"9"})") << false << ""
        << ""
        << "";
    QTest::newRow("array") << QByteArray("[]") << false << ""
                           << ""
                           << "";
    QTest::newRow("broken") << QByteArray("{\"version\":") << false << ""
                            << ""
                            << "";
}

void UpdateRulesTest::manifestParse() {
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    const ManifestResult result = parseUpdateManifest(json, QStringLiteral("HELIVANE"));
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.error.isEmpty(), ok);
    if (!ok)
        return;
    QTEST(result.info.version, "version");
    QTEST(result.info.primaryLink, "primary");
    QTEST(result.info.sha256, "sha256");
}

void UpdateRulesTest::settingsOverrideAndFallback() {
    QSettings settings;
    settings.setValue("update/serverUrl", "https://mirror.example/updates/");
    settings.setValue("about/website", "https://maker.example/");
    settings.setValue("about/contact", "desk@maker.example");
    QCOMPARE(updateServerUrl(), QUrl(QStringLiteral("https://mirror.example/updates/")));
    QCOMPARE(makerWebsite(), QUrl(QStringLiteral("https://maker.example/")));
    QCOMPARE(makerContactAddress(), QStringLiteral("desk@maker.example"));

    settings.setValue("update/serverUrl", "not a url at all");
    settings.setValue("about/website", "javascript:alert(1)");
    settings.setValue("about/contact", "someone\"><b>x</b>@maker.example");
    const QUrl server = updateServerUrl();
    QCOMPARE(server.scheme(), QStringLiteral("https"));
    QVERIFY(!server.host().isEmpty());
    QCOMPARE(makerWebsite().scheme(), QStringLiteral("https"));
    QVERIFY(!makerContactAddress().contains(u'<'));
    QVERIFY(makerContactAddress().contains(u'@'));

    settings.remove("update");
    settings.remove("about");
    QVERIFY(compilationYear().size() == 4 && compilationYear().toInt() >= 2024);
}
