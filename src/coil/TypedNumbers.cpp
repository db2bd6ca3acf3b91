#include "coil/TypedNumbers.h"

namespace coil {

QLocale typedNumberLocale(QLocale locale) {
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

bool hasForeignSeparator(const QString& text, const QLocale& locale, bool decimals) {
    const QString decimalPoint = locale.decimalPoint();
    const QString groupSeparator = locale.groupSeparator();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+') ||
                            locale.negativeSign() == text.at(i)))
        ++i;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() || (decimals && decimalPoint == c))
            continue;
        if (c.isSpace() || c.isPunct() || groupSeparator == c)
            return true;
    }
    return false;
}

} // namespace coil
