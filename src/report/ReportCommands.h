#pragma once

class Workbench;

// The window's output commands; each does nothing while there are no results.
void printReport(Workbench& window);
void exportPdf(Workbench& window);
void exportCsv(Workbench& window);
