#include "report/ResultsTablePainter.h"

#include "i18n/TextTables.h"
#include "workbench/Workbench.h"

#include <QColor>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include <array>

namespace {

constexpr std::array<double, 6> COLUMN_WIDTHS{55, 55, 165, 130, 165, 150};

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
}

void ResultsTablePainter::paintRows(int first, int end, double top) {
    const QTableWidget& table = *window.resultsTable;

    painter.setPen(TITLE_COLOUR);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, top, PAGE_WIDTH, TITLE_HEIGHT), Qt::AlignLeft | Qt::AlignVCenter,
                     elidedTitle);

    painter.setFont(baseFont);
    double x = 0;
    for (std::size_t c = 0; c < COLUMN_WIDTHS.size(); ++c) {
        const QRectF cell(x, top + HEADER_OFFSET, COLUMN_WIDTHS[c], HEADER_HEIGHT);
        painter.fillRect(cell, HEADER_FILL);
        painter.drawText(cell.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap,
                         headers[int(c)]);
        x += COLUMN_WIDTHS[c];
    }

    painter.setBrush(Qt::NoBrush);
    for (int r = first; r < end; ++r) {
        const double y = top + ROWS_OFFSET + ROW_HEIGHT * (r - first);
        // Tinted by the row's number in the whole table, whatever page it is on.
        const QColor fill = r % 2 == 1 ? ODD_ROW_FILL : QColor(Qt::white);
        x = 0;
        for (std::size_t c = 0; c < COLUMN_WIDTHS.size(); ++c) {
            const double w = COLUMN_WIDTHS[c];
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
}
