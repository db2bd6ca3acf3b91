#include "i18n/Languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace {

struct LanguageRow {
    const char* code;
    const char* localeName;
    const char* nativeName;
};

// Indexed by LanguageIndex.
const LanguageRow languageTable[LANGUAGE_COUNT] = {
    {"it", "it_IT", "Italiano"}, {"en", "en_GB", "English"}, {"fr", "fr_FR", "Français"},
    {"de", "de_DE", "Deutsch"},  {"es", "es_ES", "Español"}, {"ru", "ru_RU", "Русский"},
    {"zh", "zh_CN", "简体中文"},
};

// Indexed by CatalogLanguage.
const char* const catalogCodes[LANGUAGE_COUNT] = {"en", "it", "es", "fr", "de", "ru", "zh"};

const LanguageRow& rowFor(int index) {
    return languageTable[std::clamp(index, 0, LANGUAGE_COUNT - 1)];
}

// One object for the whole run: removed and reinstalled on every switch, never stacked.
Q_GLOBAL_STATIC(QTranslator, sharedTranslator)

} // namespace

QString languageCode(int index) {
    return QString::fromLatin1(rowFor(index).code);
}

QString languageLocaleName(int index) {
    return QString::fromLatin1(rowFor(index).localeName);
}

int languageIndexForName(const QString& name) {
    const QString language =
        name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        if (language == QLatin1String(languageTable[i].code))
            return i;
    }
    return LanguageEnglish;
}

QStringList nativeLanguageNames() {
    QStringList names;
    for (const LanguageRow& row : languageTable)
        names << QString::fromUtf8(row.nativeName);
    return names;
}

QString catalogLanguageCode(int catalogLanguage) {
    if (catalogLanguage < 1 || catalogLanguage >= LANGUAGE_COUNT)
        return QStringLiteral("en");
    return QString::fromLatin1(catalogCodes[catalogLanguage]);
}

int catalogLanguageForCode(const QString& code) {
    const QString normalised = languageCode(languageIndexForName(code));
    for (int lang = 1; lang < LANGUAGE_COUNT; ++lang) {
        if (normalised == QLatin1String(catalogCodes[lang]))
            return lang;
    }
    return CatalogEnglish;
}

int workbenchLanguageMap(int languageIndex) {
    static const int map[LANGUAGE_COUNT] = {CatalogItalian, CatalogEnglish, CatalogFrench,
                                            CatalogGerman,  CatalogSpanish, CatalogRussian,
                                            CatalogChinese};
    return map[std::clamp(languageIndex, 0, LANGUAGE_COUNT - 1)];
}

const QTranslator* toolkitTranslator() {
    return sharedTranslator();
}

void applyToolkitLanguage(int languageIndex) {
    QTranslator* translator = sharedTranslator();
    QCoreApplication::removeTranslator(translator);

    const QLocale locale(languageLocaleName(languageIndex));
    // A catalogue shipped beside the program wins over the toolkit's installed one.
    const QString bundled =
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    bool loaded = translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), bundled);
    if (!loaded) {
        loaded = translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (loaded)
        QCoreApplication::installTranslator(translator);

    QLocale::setDefault(locale);
}
