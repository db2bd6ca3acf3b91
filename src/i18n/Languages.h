#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

// LanguageIndex: order of the language selector and of the built-in text tables.
enum LanguageIndex : int {
    LanguageItalian = 0,
    LanguageEnglish = 1,
    LanguageFrench = 2,
    LanguageGerman = 3,
    LanguageSpanish = 4,
    LanguageRussian = 5,
    LanguageChinese = 6,
};

// CatalogLanguage: the language service's own numbering.
enum CatalogLanguage : int {
    CatalogEnglish = 0,
    CatalogItalian = 1,
    CatalogSpanish = 2,
    CatalogFrench = 3,
    CatalogGerman = 4,
    CatalogRussian = 5,
    CatalogChinese = 6,
};

constexpr int LANGUAGE_COUNT = 7;

QString languageCode(int index);       // clamped to 0..6
QString languageLocaleName(int index); // clamped to 0..6
int languageIndexForName(const QString& name);
QStringList nativeLanguageNames();
QString catalogLanguageCode(int catalogLanguage);
int catalogLanguageForCode(const QString& code);
int workbenchLanguageMap(int languageIndex); // LanguageIndex -> CatalogLanguage

// Installs the toolkit's own translations and sets the default locale.
void applyToolkitLanguage(int languageIndex);

// The one translator applyToolkitLanguage reuses; lets tests check that switching
// languages neither creates nor stacks translators.
const QTranslator* toolkitTranslator();
