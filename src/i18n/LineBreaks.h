#pragma once

#include <QString>

// A result line is short phrases joined by " · " ("345 spires au total ·
// 0,9732 Ω"). Each phrase is kept on one line, so a number never parts from
// its unit or its noun: the spaces inside a phrase become no-break spaces and
// a wrapped line breaks only after a separator.
QString keepPhrasesWhole(const QString& text);
