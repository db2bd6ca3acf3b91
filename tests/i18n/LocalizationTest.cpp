#include "I18nTests.h"

#include "i18n/Languages.h"
#include "i18n/Localization.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString indexKey = QStringLiteral("workbench/language");
const QString codeKey = QStringLiteral("ui/language");
} // namespace

class LocalizationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Both keys stored: "ui/language" decides, case ignored; the constructor writes nothing.
        QSettings settings;
        settings.setValue(indexKey, 3);
        settings.setValue(codeKey, QStringLiteral("FR"));
        settings.sync();

        QCOMPARE(Localization::instance().language(), int(CatalogFrench));
        QCOMPARE(QLocale().name(), QStringLiteral("fr_FR"));

        QSettings after;
        QCOMPARE(after.value(indexKey).toInt(), 3);
        QCOMPARE(after.value(codeKey).toString(), QStringLiteral("FR"));
    }

    void instanceIsUnique() { QCOMPARE(&Localization::instance(), &Localization::instance()); }

    void startLanguage_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QVariant>("storedIndex");
        QTest::addColumn<QVariant>("storedCode");
        QTest::addColumn<int>("expected");

        const QVariant absent;
        QTest::newRow("first start de_CH") << "de_CH" << absent << absent << int(CatalogGerman);
        QTest::newRow("first start pt_BR") << "pt_BR" << absent << absent << int(CatalogEnglish);
        QTest::newRow("first start zh_TW") << "zh_TW" << absent << absent << int(CatalogChinese);
        QTest::newRow("first start empty system") << "" << absent << absent << int(CatalogEnglish);
        QTest::newRow("code wins over index")
            << "it_IT" << QVariant(3) << QVariant("FR") << int(CatalogFrench);
        QTest::newRow("code as locale name")
            << "ru_RU" << QVariant(4) << QVariant("es-ES") << int(CatalogSpanish);
        QTest::newRow("index 9 clamps to Chinese")
            << "de_DE" << QVariant(9) << absent << int(CatalogChinese);
        QTest::newRow("index -2 clamps to Italian")
            << "de_DE" << QVariant(-2) << absent << int(CatalogItalian);
        QTest::newRow("index as stored text")
            << "it_IT" << QVariant("3") << absent << int(CatalogGerman);
        QTest::newRow("index not a number reads 0")
            << "de_DE" << QVariant("abc") << absent << int(CatalogItalian);
        QTest::newRow("empty code is English")
            << "it_IT" << QVariant(0) << QVariant("") << int(CatalogEnglish);
        QTest::newRow("empty code without index")
            << "de_DE" << absent << QVariant("") << int(CatalogEnglish);
        QTest::newRow("unknown code is English")
            << "it_IT" << QVariant(0) << QVariant("pt") << int(CatalogEnglish);
        QTest::newRow("index only") << "en_GB" << QVariant(5) << absent << int(CatalogRussian);
    }

    void startLanguage() {
        QFETCH(QString, system);
        QFETCH(QVariant, storedIndex);
        QFETCH(QVariant, storedCode);
        QFETCH(int, expected);
        QCOMPARE(::startLanguage(system, storedIndex, storedCode), expected);
    }

    void setLanguageStoresBothKeysAndSignalsChange() {
        Localization& service = Localization::instance();
        service.setLanguage(CatalogEnglish);
        QSignalSpy spy(&service, &Localization::languageChanged);

        service.setLanguage(CatalogGerman);
        QCOMPARE(service.language(), int(CatalogGerman));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(QLocale().name(), QStringLiteral("de_DE"));
        {
            QSettings settings;
            QCOMPARE(settings.value(indexKey).toInt(), int(LanguageGerman));
            QCOMPARE(settings.value(codeKey).toString(), QStringLiteral("de"));
            settings.remove(indexKey);
            settings.remove(codeKey);
        }

        // Same language again: keys rewritten, no signal.
        service.setLanguage(CatalogGerman);
        QCOMPARE(spy.count(), 1);
        QSettings settings;
        QCOMPARE(settings.value(indexKey).toInt(), int(LanguageGerman));
        QCOMPARE(settings.value(codeKey).toString(), QStringLiteral("de"));
    }

    void setLanguageWritesLanguageIndex_data() {
        QTest::addColumn<int>("catalogLanguage");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << 0 << 1 << "en";
        QTest::newRow("Italian") << 1 << 0 << "it";
        QTest::newRow("Spanish") << 2 << 4 << "es";
        QTest::newRow("French") << 3 << 2 << "fr";
        QTest::newRow("German") << 4 << 3 << "de";
        QTest::newRow("Russian") << 5 << 5 << "ru";
        QTest::newRow("Chinese") << 6 << 6 << "zh";
        QTest::newRow("out of range") << 9 << 1 << "en";
    }

    void setLanguageWritesLanguageIndex() {
        QFETCH(int, catalogLanguage);
        QFETCH(int, index);
        QFETCH(QString, code);
        Localization::instance().setLanguage(catalogLanguage);
        QSettings settings;
        QCOMPARE(settings.value(indexKey).toInt(), index);
        QCOMPARE(settings.value(codeKey).toString(), code);
        QCOMPARE(QLocale().name(), languageLocaleName(index));
    }

    // Each start sets the language it read: a store that holds it already is
    // not written again.
    void setLanguageLeavesAStoreThatHoldsItAlone() {
        Localization& service = Localization::instance();
        service.setLanguage(CatalogGerman);
        const QString path = QSettings().fileName();
        const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        service.setLanguage(CatalogGerman);
        QCOMPARE(QFileInfo(path).lastModified().toUTC(), longAgo);
        // Another language is written.
        service.setLanguage(CatalogFrench);
        QVERIFY(QFileInfo(path).lastModified().toUTC() > longAgo);
        QCOMPARE(QSettings().value(codeKey).toString(), QStringLiteral("fr"));
    }

    void cleanupTestCase() { Localization::instance().setLanguage(CatalogEnglish); }
};

TestFactory makeLocalizationTest() {
    return testClass<LocalizationTest>();
}

#include "LocalizationTest.moc"
