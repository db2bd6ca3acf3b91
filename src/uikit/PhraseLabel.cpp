#include "uikit/PhraseLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar NO_BREAK(0x00A0);

// A phrase ends in its separator's dot ("…mH\u00A0·"), which stays with it.
QStringList phrasesOf(const QString& line) {
    static const QRegularExpression separator(QStringLiteral("(?<=[ \\x{00A0}]\\x{00B7}) "));
    return line.split(separator);
}

// The phrase with ordinary spaces where it may break inside: not after a
// digit, nor before punctuation that must not start a line.
QString breakableInside(const QString& phrase) {
    static const QString keptBefore = QStringLiteral(":;!?\u00BB%\u00B7");
    const auto isSpace = [](QChar c) { return c == NO_BREAK || c == QLatin1Char(' '); };
    QString text = phrase;
    // A run of spaces ("23     ·") is judged by what stands on either side of it.
    for (qsizetype i = 0; i < text.size();) {
        if (!isSpace(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && isSpace(text.at(end)))
            ++end;
        const bool afterDigit = i > 0 && text.at(i - 1).isDigit();
        const bool beforeKept = end < text.size() && keptBefore.contains(text.at(end));
        for (qsizetype k = i; k < end; ++k)
            text[k] = afterDigit || beforeKept ? NO_BREAK : QLatin1Char(' ');
        i = end;
    }
    return text;
}

// The phrase in lines of the width, by the toolkit's own line breaking (which
// also knows where Chinese may break). The lines show the phrase's own spaces.
QStringList linesOf(const QString& phrase, const QFont& font, qreal width) {
    QTextLayout layout(breakableInside(phrase), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << phrase.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

QStringList wrapPhrases(const QString& text, const QFont& font, qreal width) {
    // A label not laid out yet has no room at all: every piece on a line of its own.
    width = std::max<qreal>(width, 1);
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString current;
        for (const QString& phrase : phrasesOf(paragraph)) {
            const QString joined = current.isEmpty() ? phrase : current + QLatin1Char(' ') + phrase;
            if (fits(joined)) {
                current = joined;
                continue;
            }
            if (!current.isEmpty())
                lines << current.trimmed();
            if (fits(phrase)) {
                current = phrase;
                continue;
            }
            QStringList inside = linesOf(phrase, font, width);
            current = inside.isEmpty() ? QString() : inside.takeLast();
            lines << inside;
        }
        // A wide separator ("     ·     ") leaves its spaces at the line's ends.
        lines << current.trimmed();
    }
    return lines;
}

qreal minimumPhraseWidth(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        for (const QString& piece : linesOf(paragraph, font, 1))
            widest = std::max(widest, metrics.horizontalAdvance(piece));
    }
    return widest;
}

PhraseLabel::PhraseLabel(QWidget* parent)
    : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize PhraseLabel::extra() const {
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

int PhraseLabel::linesHeight(const QStringList& lines) const {
    // Measured as drawn: a line in a fallback face (Chinese) may be taller.
    const QFontMetrics metrics(font());
    return std::max(metrics.height(), metrics.size(0, lines.join(QLatin1Char('\n'))).height());
}

PhraseLabel::Hints& PhraseLabel::hints() const {
    if (cached.text != text() || cached.font != font() || cached.extra != extra())
        cached = Hints{text(), font(), extra(), -1, {}};
    return cached;
}

int PhraseLabel::heightForWidth(int width) const {
    Hints& known = hints();
    if (const auto found = known.heights.constFind(width); found != known.heights.cend())
        return *found;
    const qreal room = width - known.extra.width();
    const int height = linesHeight(wrapPhrases(text(), font(), room)) + known.extra.height();
    if (known.heights.size() > 64) // a window being resized
        known.heights.clear();
    known.heights.insert(width, height);
    return height;
}

QSize PhraseLabel::minimumSizeHint() const {
    Hints& known = hints();
    if (known.leastWidth < 0)
        known.leastWidth = int(std::ceil(minimumPhraseWidth(text(), font()))) + known.extra.width();
    return QSize(known.leastWidth, QFontMetrics(font()).height() + known.extra.height());
}

QSize PhraseLabel::sizeHint() const {
    const int least = minimumSizeHint().width();
    // As wide as its longest line wants, up to some eighty characters.
    const QFontMetrics metrics(font());
    int wide = least;
    for (const QString& line : text().split(QLatin1Char('\n')))
        wide = std::max(wide, metrics.horizontalAdvance(line) + extra().width());
    wide = std::min(wide, std::max(least, 80 * metrics.averageCharWidth()));
    return QSize(wide, heightForWidth(wide));
}

QStringList PhraseLabel::shownLines() const {
    return wrapPhrases(text(), font(), contentsRect().width() - 2 * margin());
}

void PhraseLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, box, int(alignment()), palette(), isEnabled(),
                          shownLines().join(QLatin1Char('\n')), foregroundRole());
}
