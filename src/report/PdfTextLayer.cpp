#include "report/PdfTextLayer.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>

namespace {

constexpr char32_t FIRST_RADICAL = 0x2E80;
constexpr char32_t LAST_RADICAL = 0x2FDF;
constexpr char32_t FIRST_KANGXI_RADICAL = 0x2F00;

// Radical -> ideograph as the Simplified Chinese face draws them: the
// ideograph of the same glyph. Empty where no such face is installed.
QHash<char32_t, char32_t> radicalsOfTheChineseFace() {
    QHash<char32_t, char32_t> radicals;
    const QString family = QStringLiteral("Noto Sans CJK SC");
    if (!QFontDatabase::families().contains(family))
        return radicals;
    QFont font(family);
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font);
    QString ideographs;
    for (char16_t c = 0x3400; c <= 0x4DBF; ++c)
        ideographs += QChar(c);
    for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
        ideographs += QChar(c);
    const QList<quint32> glyphs = raw.glyphIndexesForString(ideographs);
    QHash<quint32, char32_t> ideographOfGlyph;
    for (qsizetype i = 0; i < glyphs.size() && i < ideographs.size(); ++i) {
        if (glyphs[i] != 0 && !ideographOfGlyph.contains(glyphs[i]))
            ideographOfGlyph.insert(glyphs[i], ideographs[i].unicode());
    }
    QString radicalText;
    for (char32_t c = FIRST_RADICAL; c <= LAST_RADICAL; ++c)
        radicalText += QChar(char16_t(c));
    const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicalText);
    for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
        const auto it = ideographOfGlyph.constFind(radicalGlyphs[i]);
        if (radicalGlyphs[i] != 0 && it != ideographOfGlyph.constEnd())
            radicals.insert(FIRST_RADICAL + char32_t(i), it.value());
    }
    return radicals;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A "<XXXX>" token at i: its value, or -1.
int hexToken(const QByteArray& data, qsizetype i, qsizetype end, qsizetype* tokenEnd) {
    if (data.at(i) != '<')
        return -1;
    qsizetype j = i + 1;
    while (j < end && isHex(data.at(j)))
        ++j;
    if (j >= end || data.at(j) != '>')
        return -1;
    *tokenEnd = j + 1;
    return j - i - 1 == 4 ? data.mid(i + 1, 4).toInt(nullptr, 16) : -2;
}

// Rewrites the destination codes of one bfrange or bfchar section.
int mendSection(QByteArray& data, qsizetype begin, qsizetype end, bool ranges) {
    int mended = 0;
    // Position within an entry: 0 first source, 1 last source (ranges only), 2 destination.
    int field = 0;
    int low = 0;
    int high = 0;
    bool inArray = false;
    for (qsizetype i = begin; i < end;) {
        const char c = data.at(i);
        if (c == '[') {
            inArray = true;
            ++i;
            continue;
        }
        if (c == ']') {
            inArray = false;
            field = 0;
            ++i;
            continue;
        }
        qsizetype tokenEnd = i + 1;
        const int value = c == '<' ? hexToken(data, i, end, &tokenEnd) : -1;
        if (value == -1) {
            ++i;
            continue;
        }
        const bool destination = inArray || field == 2;
        if (!destination) {
            (field == 0 ? low : high) = value;
            field = ranges ? field + 1 : 2;
        } else {
            // A single destination of a longer range counts up from it: leave it.
            const bool single = inArray || !ranges || low == high;
            if (single && value >= 0) {
                const char32_t ideograph = ideographForRadical(char32_t(value));
                if (ideograph != char32_t(value)) {
                    data.replace(
                        i + 1, 4,
                        QByteArray::number(uint(ideograph), 16).toUpper().rightJustified(4, '0'));
                    ++mended;
                }
            }
            if (!inArray)
                field = 0;
        }
        i = tokenEnd;
    }
    return mended;
}

} // namespace

char32_t ideographForRadical(char32_t codePoint) {
    if (codePoint < FIRST_RADICAL || codePoint > LAST_RADICAL)
        return codePoint;
    static const QHash<char32_t, char32_t> radicals = radicalsOfTheChineseFace();
    const auto it = radicals.constFind(codePoint);
    if (it != radicals.constEnd())
        return it.value();
    if (codePoint >= FIRST_KANGXI_RADICAL) {
        // Every Kangxi radical decomposes to its ideograph.
        const QString folded =
            QString(QChar(char16_t(codePoint))).normalized(QString::NormalizationForm_KC);
        if (folded.size() == 1 && folded.at(0).unicode() >= 0x3400)
            return folded.at(0).unicode();
    }
    return codePoint;
}

int mendCharacterMaps(QByteArray& pdf) {
    struct Section {
        QByteArray open;
        QByteArray close;
        bool ranges;
    };
    int mended = 0;
    for (const Section& section : {Section{"beginbfrange", "endbfrange", true},
                                   Section{"beginbfchar", "endbfchar", false}}) {
        for (qsizetype at = pdf.indexOf(section.open); at >= 0;
             at = pdf.indexOf(section.open, at)) {
            const qsizetype end = pdf.indexOf(section.close, at);
            if (end < 0)
                break;
            mended += mendSection(pdf, at + section.open.size(), end, section.ranges);
            at = end;
        }
    }
    return mended;
}

bool mendCharacterMapsOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray data = file.readAll();
    const QByteArray original = data;
    if (mendCharacterMaps(data) == 0)
        return true;
    // Equal lengths: only the changed bytes are written, the file does not grow.
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data.at(i) == original.at(i))
            continue;
        qsizetype j = i;
        while (j < data.size() && data.at(j) != original.at(j))
            ++j;
        if (!file.seek(i) || file.write(data.constData() + i, j - i) != j - i)
            return false;
        i = j;
    }
    return file.flush();
}
