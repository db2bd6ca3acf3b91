#pragma once

#include <QLocale>
#include <QString>

namespace coil {

// Numbers the user types: the locale's own decimal separator and no digit
// grouping, so "1.093" in German or "1,093" in English is not read as 1093.

// locale, refusing group separators when it parses.
QLocale typedNumberLocale(QLocale locale);

// Whether text, as typed into a number field, holds a separator other than
// the locale's decimal separator (allowed only with decimals): a digit-group
// separator (".", "," or a space, depending on the language) or any other
// punctuation or space after its sign. A field that dropped it would read
// "1.093" as 1093.
bool hasForeignSeparator(const QString& text, const QLocale& locale, bool decimals);

} // namespace coil
