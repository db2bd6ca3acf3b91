#pragma once

#include <QString>

// Named texts ("toolsMenu", ...) for a LanguageIndex; unknown ids give the id.
QString uiText(const char* id, int language);
QString uiText(const QString& id, int language);

// Numbered main-window texts 0..16 for a LanguageIndex.
QString workbenchText(int number, int language);

// Russian / Chinese texts from ":/i18n/extra.json"; empty when absent.
QString extraText(const char* member, const QString& key, int language);
