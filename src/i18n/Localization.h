#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Process-wide language service; stores the choice in the settings.
class Localization : public QObject {
    Q_OBJECT
public:
    static Localization& instance();

    int language() const; // CatalogLanguage
    void setLanguage(int catalogLanguage);
    // English-keyed shared catalogue lookup in the current language.
    QString translate(const char* english) const;

signals:
    void languageChanged();

private:
    Localization();
    int current = 0;
};

// The CatalogLanguage to start with, from the system locale name ("de_CH") and the
// stored "workbench/language" and "ui/language" values (invalid QVariant = absent).
int startLanguage(const QString& systemName, const QVariant& storedIndex,
                  const QVariant& storedCode);
