#pragma once

#include "i18n/TextTables.h"

// Numbered main-window texts; row = number, column = LanguageIndex 0..4.
extern const char* const workbenchTextTable[WORKBENCH_TEXT_COUNT][5];
