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
};

// Reads the report's texts and values from the window as it is now.
ReportContent reportContent(const Workbench& window);

// The report's HTML; images are referenced as "coil:model" and "coil:diagram".
QString reportHtml(const ReportContent& content);

// Fills document with the report of the window's selected row, including
// the two coil pictures as image resources. Needs a current results row.
void buildReportDocument(Workbench& window, QTextDocument& document);
