#include "workbench/AccuracyTab.h"

#include "coil/AccurateInductance.h"
#include "i18n/LineBreaks.h"
#include "i18n/NumberText.h"
#include "i18n/TextTables.h"
#include "session/AccuracyText.h"
#include "session/AccurateColumnJob.h"
#include "session/CoilSession.h"
#include "uikit/ChartTableFrame.h"
#include "uikit/LanguageFonts.h"
#include "uikit/PacedRedraw.h"
#include "workbench/TableCells.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <exception>

AccuracyTab::AccuracyTab(CoilSession& session, QWidget* parent)
    : QWidget(parent)
    , session(session) {
    setObjectName(QStringLiteral("accuracyTab"));

    chart = new AccuracyChart(this);
    connect(chart, &AccuracyChart::hovered, this,
            [this](const QPointF& p, bool state) { showHover(p, state); });

    chartView = new QChartView(chart->chart());
    chartView->setRenderHint(QPainter::Antialiasing);
    chartView->setMinimumSize(160, 90);

    model = new AccuracyModel(this);
    table = new QTableView;
    table->setObjectName(QStringLiteral("accuracyTable"));
    table->setModel(model);
    configureReadOnlyTable(*table);

    noteLabel = new QLabel;
    noteLabel->setObjectName(QStringLiteral("accuracyNote"));
    noteLabel->setWordWrap(true);

    // The note goes with the table, so that beside it the chart keeps the
    // whole height of the tab.
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(4);
    sideLayout->addWidget(table, 1);
    sideLayout->addWidget(noteLabel);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(chartView);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({600, 400});

    progressBar = frameChartAndTable(*this, *splitter, QStringLiteral("accuracyProgress"));

    // Rebuilding the chart's series and axes is the costly part of showing a
    // comparison: none while the tab is hidden, few while a column fills in.
    chartRedraw = new PacedRedraw(*this, [this] { refreshChart(); });
}

void AccuracyTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (orientChartAndTable(*splitter, size()))
        shareSplitter();
}

void AccuracyTab::shareSplitter() {
    const bool beside = splitter->orientation() == Qt::Horizontal;
    const int total = beside ? splitter->width() : splitter->height();
    if (total <= 0)
        return; // not laid out yet: the first resize shares it
    int tableShare = total * 9 / 20;
    if (beside) {
        // Beside the chart the table gets the width its columns need, so no
        // column hides behind a scroll bar, as long as the chart keeps 40 %.
        const int around =
            std::max(table->width() - table->viewport()->width(),
                     table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth());
        tableShare = std::min(std::max(tableShare, columnsWidth + around + 16), total * 3 / 5);
    }
    splitter->setSizes({total - tableShare, tableShare});
}

void AccuracyTab::showComparison() {
    single = session.singleLayer();
    model->setPoints(session.accuracyPoints());
    if (single)
        selected = session.accuracySelection();
    chartRedraw->now();
    updateProgress();
}

void AccuracyTab::showAccurateValues() {
    if (!single)
        model->updateAccurate(session.accuracyPoints());
    if (session.accurateComputing())
        chartRedraw->more();
    else
        chartRedraw->now();
    updateProgress();
}

void AccuracyTab::refreshChart() {
    if (chartTextsOwed) {
        chartTextsOwed = false;
        chart->setTexts(language, locale);
    }
    chart->setPoints(model->points(), single);
    chart->setSelected(selected);
    // Caught up as the tab is shown: laid out and fitted now, so that its
    // first paint is the settled chart, not the one before the queued refit.
    if (chartView->isVisible())
        chart->layOut(chart->chart()->size());
}

bool AccuracyTab::chartOwed() const {
    return chartRedraw->owed();
}

void AccuracyTab::setSelectedRow(int row) {
    if (single)
        return;
    selected = row;
    // An owed chart takes the selection when it catches up.
    if (!chartRedraw->owed())
        chart->setSelected(selected);
    if (row >= 0 && row < model->rowCount())
        table->selectRow(row);
}

std::optional<double> AccuracyTab::accurateUh(int layers, int turns) const {
    return session.accurateUh(layers, turns);
}

bool AccuracyTab::computing() const {
    return session.accurateComputing();
}

const AccurateColumnJob* AccuracyTab::columnJob() const {
    return &session.accurateColumn();
}

void AccuracyTab::updateProgress() {
    const bool busy = session.accurateComputing();
    progressBar->setVisible(busy);
    if (busy) {
        progressBar->setValue(int(std::lround(session.accurateProgress() * 100.0)));
        progressBar->setFormat(uiText("accuratePending", language) + QStringLiteral("  %p%"));
    }
}

void AccuracyTab::showHover(const QPointF& point, bool state) {
    const std::vector<AccuracyPoint>& pts = model->points();
    if (!state || pts.empty()) {
        QToolTip::hideText();
        return;
    }
    // The winding nearest to the pointer along the axis.
    std::size_t best = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double x = chart->along(pts[i]);
        const double bx = chart->along(pts[best]);
        if (std::fabs(x - point.x()) < std::fabs(bx - point.x()))
            best = i;
    }
    QStringList lines;
    for (int column = 0; column < model->columnCount(); ++column)
        lines << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() +
                     QStringLiteral(": ") +
                     model->data(model->index(int(best), column), Qt::DisplayRole).toString();
    QToolTip::showText(QCursor::pos(), lines.join(QLatin1Char('\n')), chartView);
}

void AccuracyTab::setTexts(int newLanguage, const QLocale& newLocale) {
    language = newLanguage;
    locale = newLocale;
    const QStringList headers{workbenchText(7, language), workbenchText(8, language),
                              uiText("wheelerColumn", language), uiText("accurateColumn", language),
                              uiText("deviationColumn", language)};
    model->setTexts(headers, locale);
    const QFontMetrics metrics(table->horizontalHeader()->font());
    columnsWidth = 0;
    for (int column = 0; column < headers.size(); ++column) {
        const int width = std::max(metrics.horizontalAdvance(headers[column]) + 20, 64);
        table->horizontalHeader()->resizeSection(column, width);
        columnsWidth += width;
    }
    shareSplitter();
    chartTextsOwed = true;
    chartRedraw->now();
    noteLabel->setText(runningText(uiText("accuracyNote", language)));
    updateProgress();
}

void AccuracyTab::finishNow() {
    session.finishAccurate();
}

QImage AccuracyTab::chartImage(int width, int height) {
    chartRedraw->flush();
    return chart->image(width, height);
}

void AccuracyTab::paintChart(QPainter& painter, const QRectF& target, int width, int height) {
    chartRedraw->flush();
    chart->paint(painter, target, width, height);
}

void AccuracyTab::layOutChart(const QSizeF& size) {
    chartRedraw->flush();
    chart->layOut(size);
}
