#include "I18nTests.h"
#include "TestSettings.h"

#include "i18n/ExtraCatalog.h"
#include "i18n/TextTables.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// Child of the fatal-resource test: a Russian lookup with an unreadable
// resource must end the program with "Missing language catalog".
int runMissingCatalogChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    reloadExtraCatalogFrom(QStringLiteral("/nonexistent/helivane/extra.json"));
    extraText("ui", QStringLiteral("toolsMenu"), 5);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], missingCatalogChildArgument) == 0)
            return runMissingCatalogChild(argc, argv);
    }

    QCoreApplication app(argc, argv);
    useScratchSettings();

    // The language service is created by the first test class, with stored settings.
    int failures = runLocalizationTests(argc, argv);
    failures += runLanguagesTests(argc, argv);
    failures += runTextTablesTests(argc, argv);
    failures += runNumberTextTests(argc, argv);
    failures += runFixedNumberFormatTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
