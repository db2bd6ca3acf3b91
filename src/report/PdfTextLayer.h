#pragma once

#include <QByteArray>
#include <QString>

// Qt's PDF writer gives every embedded glyph the lowest code point that the
// font maps to it. CJK faces draw a radical and the ideograph it stands for
// with one glyph, so the text layer spelt 长 as the radical ⻓ (U+2ED3) and
// 心 as ⼼ (U+2F3C): the report could not be searched or copied. These put the
// ideographs back into the character maps of a written PDF.

// The unified ideograph a CJK radical (U+2E80..U+2FDF) is drawn as, or the
// code point itself when it is none of them or stands for none.
char32_t ideographForRadical(char32_t codePoint);

// Mends the maps of a PDF in memory, keeping every byte offset; returns the
// number of code points mended.
int mendCharacterMaps(QByteArray& pdf);

// The same on a PDF file, rewritten in place; false when it cannot be read or written.
bool mendCharacterMapsOfFile(const QString& path);
