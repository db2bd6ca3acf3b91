#pragma once

#include <QString>
#include <QStringList>

// Named texts ("toolsMenu", ...) for a LanguageIndex; unknown ids give the id.
QString uiText(const char* id, int language);
QString uiText(const QString& id, int language);

// Numbered main-window texts 0..16 for a LanguageIndex.
QString workbenchText(int number, int language);

// Russian / Chinese texts from ":/i18n/extra.json"; empty when absent.
QString extraText(const char* member, const QString& key, int language);

// Every id of the built-in named-text table, in table order.
QStringList uiTextIds();

constexpr int WORKBENCH_TEXT_COUNT = 17;
