#include "i18n/NumberText.h"

namespace {

// Integer digits from which every language of the program groups.
constexpr int ALWAYS_GROUPED_DIGITS = 5;

} // namespace

QString localeNumber(const QLocale& locale, double value, char format, int precision) {
    QString text = locale.toString(value, format, precision);
    if (locale.numberOptions().testFlag(QLocale::OmitGroupSeparator))
        return text;
    const QString separator = locale.groupSeparator();
    if (separator.size() != 1)
        return text;
    const QChar group = separator.front();

    // The integer part: the first run of digits and group separators.
    qsizetype begin = 0;
    while (begin < text.size() && !text.at(begin).isDigit())
        ++begin;
    qsizetype end = begin;
    int digits = 0;
    bool grouped = false;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == group)) {
        if (text.at(end) == group)
            grouped = true;
        else
            ++digits;
        ++end;
    }
    if (digits < ALWAYS_GROUPED_DIGITS)
        return text;
    // Already right: a separator before every third digit from the right.
    const qsizetype expectedLength = digits + (digits - 1) / 3;
    if (grouped && end - begin == expectedLength) {
        bool right = true;
        for (qsizetype i = 0; right && i < expectedLength; ++i)
            right = (text.at(begin + i) == group) == ((expectedLength - i) % 4 == 0);
        if (right)
            return text;
    }

    QString integer;
    integer.reserve(expectedLength);
    int left = digits;
    for (qsizetype i = begin; i < end; ++i) {
        if (text.at(i) == group)
            continue;
        integer += text.at(i);
        --left;
        if (left > 0 && left % 3 == 0)
            integer += group;
    }
    return text.replace(begin, end - begin, integer);
}
