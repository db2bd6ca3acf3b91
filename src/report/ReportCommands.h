#pragma once

#include "project/FileProblem.h"

#include <QString>

class Workbench;

// The window's output commands; each does nothing while there are no results.
void printReport(Workbench& window);
void exportPdf(Workbench& window);
void exportCsv(Workbench& window);

// The files behind the PDF and CSV commands, without a dialog: true when the
// file was written; otherwise error (when given) says why and problem (when
// given) names the cause. Need results. A failure leaves an existing file at
// path as it was.
bool writeReportPdf(Workbench& window, const QString& path, QString* error = nullptr,
                    coil::FileProblem* problem = nullptr);
bool writeResultsCsv(const Workbench& window, const QString& path, QString* error = nullptr,
                     coil::FileProblem* problem = nullptr);
