#include "workbench/FrequencyTab.h"

#include "i18n/LineBreaks.h"
#include "i18n/TextTables.h"
#include "session/CoilSession.h"
#include "session/FrequencyColumnJob.h"
#include "session/FrequencyModel.h"
#include "session/FrequencyRefusal.h"
#include "session/FrequencySweepJob.h"
#include "session/FrequencyTexts.h"
#include "uikit/ChartTableFrame.h"
#include "uikit/PacedRedraw.h"
#include "uikit/PhraseLabel.h"
#include "workbench/TableCells.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

#include <algorithm>
#include <cmath>

namespace {

// The chart draws its title on one line and cuts it short where it is wider
// than the chart: a long message is broken into lines here (titles take HTML),
// as the summary breaks its phrases.
QString wrappedTitle(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty() || width <= 0)
        return text.toHtmlEscaped();
    QStringList lines = wrapPhrases(text, font, width);
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

namespace {
// The style's margins around a cell's text, and a little air.
constexpr int CELL_PADDING = 12;

bool columnBusy(const CoilSession& session) {
    const FrequencyColumnJob& column = session.frequencyColumn();
    return column.running() && column.rowCount() > 0;
}

} // namespace

FrequencyTab::FrequencyTab(CoilSession& session, QWidget* parent)
    : QWidget(parent)
    , session(session) {
    setObjectName(QStringLiteral("frequencyTab"));

    chart = new FrequencyChart(this);
    chartView = new QChartView(chart->chart());
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumSize(160, 90);

    model = new FrequencyModel(session, this);
    table = new QTableView;
    table->setObjectName(QStringLiteral("frequencyTable"));
    table->setModel(model);
    configureReadOnlyTable(*table);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { reportVisibleRows(); });
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showStatus(); });

    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("frequencyStatus"));
    statusLabel->setWordWrap(true);

    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(4);
    sideLayout->addWidget(table, 1);
    sideLayout->addWidget(statusLabel);

    lossesButton = new QPushButton;
    lossesButton->setObjectName(QStringLiteral("frequencyLosses"));
    impedanceButton = new QPushButton;
    impedanceButton->setObjectName(QStringLiteral("frequencyImpedance"));
    curveButtons = new QButtonGroup(this);
    for (QPushButton* b : {lossesButton, impedanceButton}) {
        b->setCheckable(true);
        curveButtons->addButton(b);
    }
    lossesButton->setChecked(true);
    connect(curveButtons, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        chart->setCurves(b == impedanceButton ? FrequencyChart::Curves::Impedance
                                              : FrequencyChart::Curves::Losses);
    });

    auto* chartPane = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lossesButton);
    buttons->addWidget(impedanceButton);
    buttons->addStretch();
    chartLayout->addLayout(buttons);
    chartLayout->addWidget(chartView, 1);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(chartPane);
    splitter->addWidget(side);
    splitter->setSizes({600, 400});

    progressBar = frameChartAndTable(*this, *splitter, QStringLiteral("frequencyProgress"));

    redraw = new PacedRedraw(*this, [this] { refreshNow(); });
}

void FrequencyTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!chartTitle.isEmpty())
        showChartTitle();
    if (orientChartAndTable(*splitter, size()))
        shareSplitter();
    reportVisibleRows();
}

void FrequencyTab::shareSplitter() {
    const bool beside = splitter->orientation() == Qt::Horizontal;
    const int total = beside ? splitter->width() : splitter->height();
    if (total <= 0)
        return;
    // Beside the chart the table takes what its columns need, as long as the chart
    // keeps room for its axes.
    constexpr int CHART_LEAST = 250;
    int tableShare = total / 2;
    if (beside) {
        int columns = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() + 4;
        for (int c = 0; c < FREQUENCY_COLUMNS; ++c)
            columns += table->horizontalHeader()->sectionSize(c);
        tableShare = std::clamp(columns, total / 2, std::max(total / 2, total - CHART_LEAST));
    }
    splitter->setSizes({total - tableShare, tableShare});
}

void FrequencyTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reportVisibleRows();
}

void FrequencyTab::showResults() {
    model->reset();
    // The captions name the analysis frequency, which may have changed.
    if (fitColumns())
        shareSplitter();
    redraw->now();
}

void FrequencyTab::scheduleRefresh() {
    redraw->more();
}

void FrequencyTab::flush() {
    redraw->flush();
}

void FrequencyTab::refreshNow() {
    model->refresh();
    const FrequencyColumnJob& column = session.frequencyColumn();
    const bool busy = columnBusy(session);
    progressBar->setVisible(busy);
    if (busy) {
        progressBar->setValue(
            int(std::lround(100.0 * column.computedCount() / double(column.rowCount()))));
        progressBar->setFormat(frequencyProgressText(session, language));
    }
    showStatus();
    updateChart();
}

void FrequencyTab::showStatus() {
    QStringList lines;
    if (columnBusy(session))
        lines << runningText(frequencyProgressText(session, language));
    // A refused cell shows one word: the table's current row says why here, for
    // the eye that does not hover.
    const int row = table->currentIndex().isValid() ? table->currentIndex().row() : -1;
    if (frequencyRowRefused(session, row))
        lines << frequencyRowLineText(session, row, language);
    statusLabel->setText(lines.join(QLatin1Char('\n')));
    statusLabel->setVisible(!lines.isEmpty());
}

void FrequencyTab::updateChart() {
    const FrequencySweepJob& sweep = session.frequencySweep();
    chart->setSweep(sweep.points(), session.document().analysisFrequencyHz,
                    analysisFrequencyText(session, language));
    QString title;
    if (!sweep.refused().isEmpty())
        title =
            uiText("sweepRefused", language).arg(frequencyRefusalText(sweep.refused(), language));
    else if (sweep.running())
        title = uiText("sweepPending", language);
    chartTitle = title;
    showChartTitle();
}

void FrequencyTab::showChartTitle() {
    QChart* c = chart->chart();
    const QMargins margins = c->margins();
    // A few pixels to spare: the title's own item pads its text.
    constexpr int TITLE_PADDING = 12;
    const int width =
        chartView->viewport()->width() - margins.left() - margins.right() - TITLE_PADDING;
    c->setTitle(wrappedTitle(chartTitle, c->titleFont(), width));
}

void FrequencyTab::setTexts(int newLanguage, const QLocale& newLocale) {
    language = newLanguage;
    locale = newLocale;
    model->setLanguage(language);
    lossesButton->setText(uiText("frequencyChartLosses", language));
    impedanceButton->setText(uiText("frequencyChartImpedance", language));
    // What the values are, where the eye is: on the chart and on the table's captions.
    const QString note = uiText("frequencyNote", language);
    chartView->setToolTip(note);
    table->horizontalHeader()->setToolTip(note);
    chart->setTexts(language, locale);
    fitColumns();
    shareSplitter();
    refreshNow();
}

bool FrequencyTab::fitColumns() {
    // Wide enough for the caption and the widest value a column can hold (measuring
    // every row would cost thousands of rows' texts).
    const QFontMetrics header(table->horizontalHeader()->font());
    const QFontMetrics cells(table->font());
    const QString samples[FREQUENCY_COLUMNS] = {
        QStringLiteral("8888"),           QStringLiteral("888888"),
        QStringLiteral("888,8\u00a0MHz"), QStringLiteral("888,8\u00a0MHz"),
        QStringLiteral("888,8\u00a0pF"),  QStringLiteral("888,8\u00a0mΩ"),
        uiText("pastResonance", language)};
    const QString refused = uiText("refusedCell", language);
    bool changed = false;
    for (int c = 0; c < FREQUENCY_COLUMNS; ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int widest = std::max(cells.horizontalAdvance(samples[c]),
                              c >= 2 ? cells.horizontalAdvance(refused) : 0);
        // Layers and turns are known at once; the table's ends hold the largest
        // (10,000 layers, 10,000,000 turns).
        if (c < 2 && model->rowCount() > 0)
            for (int row : {0, model->rowCount() - 1})
                widest = std::max(widest,
                                  cells.horizontalAdvance(model->index(row, c).data().toString()));
        const int width = std::max(header.horizontalAdvance(caption), widest) + CELL_PADDING;
        changed = changed || table->horizontalHeader()->sectionSize(c) != width;
        table->horizontalHeader()->resizeSection(c, width);
    }
    return changed;
}

void FrequencyTab::setSelectedRow(int row) {
    if (row >= 0 && row < model->rowCount())
        table->selectRow(row);
    scheduleRefresh();
}

void FrequencyTab::reportVisibleRows() {
    if (!isVisible() || model->rowCount() == 0)
        return;
    const int first = std::max(0, table->rowAt(0));
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    session.setVisibleRows(first, last);
}
