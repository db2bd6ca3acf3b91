#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

// Fixed-decimal numbers of one language, for filling large tables: exactly
// the text of localeNumber(locale, value, 'f', decimals), built straight
// from the digits instead of through QLocale's general formatting. Numbers
// it does not handle itself (negative, huge, many decimals) and languages
// whose digits or grouping it does not know go to localeNumber unchanged.
class FixedNumberFormat {
public:
    explicit FixedNumberFormat(const QLocale& locale);

    QString operator()(double value, int decimals) const;

private:
    bool formatDirectly(double value, int decimals, QString& text) const;

    QLocale locale;
    bool direct = false;
    bool groupFourDigits = false;
    QChar decimalPoint;
    QChar groupSeparator; // null: no grouping
};
