#pragma once

class QProgressBar;
class QSize;
class QSplitter;
class QString;
class QWidget;

// The frame of a results tab that compares its rows on a chart: a thin
// progress bar, hidden until a column computes, over the splitter that holds
// the chart and the table. Lays out `page` and returns the bar.
QProgressBar* frameChartAndTable(QWidget& page, QSplitter& splitter, const QString& progressName);

// The table goes under the chart where there is height for both, beside it in
// the usual wide and low results card. True when the orientation changed.
bool orientChartAndTable(QSplitter& splitter, const QSize& page);
