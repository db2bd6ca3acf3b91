#include "uikit/ChartTableFrame.h"

#include <QProgressBar>
#include <QSize>
#include <QSplitter>
#include <QVBoxLayout>

QProgressBar* frameChartAndTable(QWidget& page, QSplitter& splitter, const QString& progressName) {
    auto* progressBar = new QProgressBar;
    progressBar->setObjectName(progressName);
    progressBar->setRange(0, 100);
    progressBar->setMaximumHeight(14);
    progressBar->hide();

    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(progressBar);
    layout->addWidget(&splitter, 1);
    return progressBar;
}

bool orientChartAndTable(QSplitter& splitter, const QSize& page) {
    const Qt::Orientation wanted = page.width() > 2 * page.height() ? Qt::Horizontal : Qt::Vertical;
    if (splitter.orientation() == wanted)
        return false;
    splitter.setOrientation(wanted);
    return true;
}
