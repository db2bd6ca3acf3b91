#pragma once

#include <QLocale>
#include <QString>

// Every number the program shows in the user's language goes through here:
// QLocale::toString with the integer digits grouped by three wherever the
// language groups them. Qt 6.4 mis-groups locales that leave four-digit
// numbers ungrouped (Spanish: 1234567 came out "1234.567"); this keeps the
// four-digit exception and groups everything longer in full.
QString localeNumber(const QLocale& locale, double value, char format = 'f', int precision = 4);
