#include "i18n/LineBreaks.h"

#include <QStringList>

QString keepPhrasesWhole(const QString& text) {
    static const QString separator = QStringLiteral(" · ");
    // The dot stays with the phrase before it; the line may break after it.
    static const QString keptSeparator = QStringLiteral("\u00A0· ");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QStringList phrases = line.split(separator);
        for (QString& phrase : phrases)
            phrase.replace(QLatin1Char(' '), QChar(0x00A0));
        line = phrases.join(keptSeparator);
    }
    return lines.join(QLatin1Char('\n'));
}

QString keepNumbersWithUnits(const QString& text) {
    QString kept = text;
    for (qsizetype i = 1; i < kept.size(); ++i) {
        if (kept.at(i) == QLatin1Char(' ') && kept.at(i - 1).isDigit())
            kept[i] = QChar(0x00A0);
    }
    return kept;
}
