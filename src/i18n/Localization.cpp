#include "i18n/Localization.h"

#include "i18n/Languages.h"
#include "i18n/SharedCatalog.h"
#include "i18n/TextTables.h"

#include <QLocale>
#include <QSettings>

namespace {
const QString indexKey = QStringLiteral("workbench/language");
const QString codeKey = QStringLiteral("ui/language");
} // namespace

int startLanguage(const QString& systemName, const QVariant& storedIndex,
                  const QVariant& storedCode) {
    const int system = languageIndexForName(systemName);
    // A stored index that is not a number reads as 0.
    const int stored = storedIndex.isValid() ? storedIndex.toInt() : system;
    const QString code = storedCode.isValid() ? storedCode.toString() : languageCode(stored);
    return catalogLanguageForCode(code);
}

Localization& Localization::instance() {
    static Localization service;
    return service;
}

Localization::Localization() {
    const QSettings settings;
    const QVariant storedIndex = settings.value(indexKey);
    const QVariant storedCode = settings.value(codeKey);
    current = startLanguage(QLocale::system().name(), storedIndex, storedCode);
    applyToolkitLanguage(languageIndexForName(catalogLanguageCode(current)));
}

int Localization::language() const {
    return current;
}

void Localization::setLanguage(int catalogLanguage) {
    const int previous = current;
    current = catalogLanguage;
    const int index = languageIndexForName(catalogLanguageCode(catalogLanguage));
    applyToolkitLanguage(index);

    // Written only when the store says otherwise: every start sets the
    // language once, and rewriting the same file then costs more than the
    // rest of the switch.
    QSettings settings;
    const QString code = catalogLanguageCode(catalogLanguage);
    if (settings.value(indexKey).toString() != QString::number(index) ||
        settings.value(codeKey).toString() != code) {
        settings.setValue(indexKey, index);
        settings.setValue(codeKey, code);
        settings.sync();
    }

    if (current != previous)
        emit languageChanged();
}

QString Localization::translate(const char* english) const {
    const QString key = QString::fromUtf8(english);
    if (current == CatalogRussian || current == CatalogChinese) {
        const QString text =
            extraText("license", key, languageIndexForName(catalogLanguageCode(current)));
        if (!text.isEmpty())
            return text;
        return key;
    }
    if (current >= CatalogItalian && current <= CatalogGerman) {
        const QString text = sharedCatalogText(current, key);
        if (!text.isEmpty())
            return text;
    }
    return key;
}
