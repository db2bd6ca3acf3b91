#pragma once

#include <QSizeF>
#include <QString>

// Reads PDF files back with the poppler command-line tools.
namespace pdfreader {

// -1 when the file does not open as a PDF.
int pageCount(const QString& path);
// Size of the first page in points; empty when unknown.
QSizeF pageSize(const QString& path);
// Text of one page (1-based), compatibility forms folded (NFKC).
QString pageText(const QString& path, int page);

} // namespace pdfreader
