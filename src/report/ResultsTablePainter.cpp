#include "report/ResultsTablePainter.h"

#include "i18n/TextTables.h"
#include "workbench/Workbench.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

using Widths = std::array<double, 6>;

constexpr Widths COLUMN_WIDTHS{55, 55, 165, 130, 165, 150};
// Room a cell keeps beside its text: 4 units left, 5 right; a header 4 each side.
constexpr double CELL_PADDING = 9.0;
constexpr double HEADER_PADDING = 8.0;
constexpr int SMALLEST_CELL_PIXELS = 6;

const QColor TITLE_COLOUR(0x16, 0x4e, 0x63);
const QColor HEADER_FILL(0xe4, 0xed, 0xf3);
const QColor ODD_ROW_FILL(0xf0, 0xf5, 0xf8);
const QColor OUTLINE_COLOUR(0xd4, 0xdf, 0xe7);
const QColor CELL_TEXT_COLOUR(0x17, 0x2b, 0x3a);

QString cellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

QString headerText(const QTableWidget& table, int column) {
    const QTableWidgetItem* item = table.horizontalHeaderItem(column);
    return item ? item->text() : QString();
}

double total(const Widths& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// The width each column needs so that no cell of the whole table and no word
// of its (wrapping) header is cut.
Widths neededWidths(const QTableWidget& table, const QStringList& headers, const QFont& font,
                    QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    Widths need{};
    for (std::size_t c = 0; c < need.size(); ++c) {
        for (const QString& word : headers[int(c)].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            need[c] = std::max(need[c], metrics.horizontalAdvance(word) + HEADER_PADDING);
        for (int r = 0; r < table.rowCount(); ++r)
            need[c] = std::max(need[c], metrics.horizontalAdvance(cellText(table, r, int(c))) +
                                            CELL_PADDING);
    }
    return need;
}

// The nominal widths wherever the texts fit them; a column that needs more
// takes it from the columns with room to spare, in proportion to their room.
Widths fittedWidths(const Widths& need) {
    double deficit = 0.0;
    double slack = 0.0;
    for (std::size_t c = 0; c < need.size(); ++c) {
        if (need[c] > COLUMN_WIDTHS[c])
            deficit += need[c] - COLUMN_WIDTHS[c];
        else
            slack += COLUMN_WIDTHS[c] - need[c];
    }
    if (deficit <= 0.0)
        return COLUMN_WIDTHS;
    if (deficit > slack) {
        // Even the smallest font does not fit: share the page by need.
        Widths shared{};
        for (std::size_t c = 0; c < need.size(); ++c)
            shared[c] = need[c] * ResultsTablePainter::PAGE_WIDTH / total(need);
        return shared;
    }
    Widths widths{};
    for (std::size_t c = 0; c < need.size(); ++c) {
        widths[c] = need[c] > COLUMN_WIDTHS[c]
                        ? need[c]
                        : COLUMN_WIDTHS[c] - deficit * (COLUMN_WIDTHS[c] - need[c]) / slack;
    }
    return widths;
}

} // namespace

ResultsTablePainter::ResultsTablePainter(QPainter& painter, const QFont& baseFont,
                                         const Workbench& window)
    : painter(painter)
    , baseFont(baseFont)
    , titleFont(baseFont)
    , window(window) {
    titleFont.setPixelSize(18);
    // Measured on the painter's device so the ellipsis matches what is drawn.
    const QString title =
        window.titleEdit->text() + QStringLiteral(" · ") + uiText("results", window.languageIndex);
    elidedTitle =
        QFontMetricsF(titleFont, painter.device()).elidedText(title, Qt::ElideRight, PAGE_WIDTH);
    for (std::size_t c = 0; c < COLUMN_WIDTHS.size(); ++c)
        headers << headerText(*window.resultsTable, int(c));
    fitColumns();
}

void ResultsTablePainter::fitColumns() {
    cellFont = baseFont;
    Widths need = neededWidths(*window.resultsTable, headers, cellFont, painter.device());
    // Texts wider than the whole page in sum: a smaller font for the table.
    while (total(need) > PAGE_WIDTH && cellFont.pixelSize() > SMALLEST_CELL_PIXELS) {
        const int smaller = int(std::floor(cellFont.pixelSize() * PAGE_WIDTH / total(need)));
        cellFont.setPixelSize(std::clamp(smaller, SMALLEST_CELL_PIXELS, cellFont.pixelSize() - 1));
        need = neededWidths(*window.resultsTable, headers, cellFont, painter.device());
    }
    widths = fittedWidths(need);
}

void ResultsTablePainter::paintRows(int first, int end, double top) {
    const QTableWidget& table = *window.resultsTable;

    painter.setPen(TITLE_COLOUR);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, top, PAGE_WIDTH, TITLE_HEIGHT), Qt::AlignLeft | Qt::AlignVCenter,
                     elidedTitle);

    painter.setFont(cellFont);
    double x = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, top + HEADER_OFFSET, widths[c], HEADER_HEIGHT);
        painter.fillRect(cell, HEADER_FILL);
        painter.drawText(cell.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                         headers[int(c)]);
        x += widths[c];
    }

    painter.setBrush(Qt::NoBrush);
    for (int r = first; r < end; ++r) {
        const double y = top + ROWS_OFFSET + ROW_HEIGHT * (r - first);
        // Tinted by the row's number in the whole table, whatever page it is on.
        const QColor fill = r % 2 == 1 ? ODD_ROW_FILL : QColor(Qt::white);
        x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const double w = widths[c];
            const QRectF cell(x, y, w, ROW_HEIGHT);
            painter.fillRect(cell, fill);
            painter.setPen(OUTLINE_COLOUR);
            painter.drawRect(cell);
            painter.setPen(CELL_TEXT_COLOUR);
            painter.drawText(QRectF(x + 4, y, w - 9, ROW_HEIGHT), Qt::AlignRight | Qt::AlignVCenter,
                             cellText(table, r, int(c)));
            x += w;
        }
    }
    painter.setFont(baseFont);
}
