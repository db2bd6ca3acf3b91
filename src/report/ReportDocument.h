#pragma once

#include <QLocale>
#include <QString>

#include <array>

class QTextDocument;
class Workbench;

// What the construction report shows, read from the window at one moment.
struct ReportContent {
    QString projectName;
    QString windingType;
    QString summary;
    std::array<QString, 5> dimensionLabels;
    std::array<double, 5> dimensionValues{};
    QLocale numberLocale;
    QString notes;
    QString estimateNote;
    QString toolsSection;
    bool singleLayer = false;
    int language = 1;
    // The comparison chart of Wheeler's and the accurate inductance ("coil:accuracy").
    bool accuracyChart = false;
};

// Reads the report's texts and values from the window as it is now.
ReportContent reportContent(const Workbench& window);

// The report's HTML; images are referenced as "coil:model", "coil:diagram" and,
// with accuracyChart, "coil:accuracy".
QString reportHtml(const ReportContent& content);

// Fills document with the report of the window's selected row, including
// the two coil pictures and the accuracy chart as image resources; completes
// the accurate column first. Needs a current results row.
void buildReportDocument(Workbench& window, QTextDocument& document);
