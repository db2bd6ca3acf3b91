#include "WorkbenchFixture.h"

#include "workbench/WorkbenchTestAccess.h"

#include "i18n/Languages.h"
#include "i18n/Localization.h"

#include <QPushButton>
#include <QSettings>

void resetSettings() {
    Localization::instance().setLanguage(CatalogEnglish);
    QSettings settings;
    settings.clear();
    settings.sync();
}

WorkbenchFixture::WorkbenchFixture() {
    resetSettings();
    bench = std::make_unique<Workbench>();
}

WorkbenchFixture::~WorkbenchFixture() {
    bench.reset();
}

QPushButton* WorkbenchFixture::button(const char* objectName) const {
    const QLatin1String name(objectName);
    // The catalogue's buttons exist once its tab is built.
    if (name == QLatin1String("add") || name == QLatin1String("remove") ||
        name == QLatin1String("use"))
        WorkbenchTestAccess(*bench).catalogTable();
    return bench->findChild<QPushButton*>(name);
}

void WorkbenchFixture::restart() {
    bench.reset();
    bench = std::make_unique<Workbench>();
}
