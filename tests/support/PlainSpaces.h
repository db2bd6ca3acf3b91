#pragma once

#include <QString>

// A text as composed, before its phrases and its numbers with their units
// were bound together: no-break spaces read as spaces, word joiners dropped.
inline QString plainSpaces(QString text) {
    return text.replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
}
