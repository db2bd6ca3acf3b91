/*
 * Answers warnings, questions and dialogs at once with fixed results, so the calling code never
 * waits for a user.
 */
#pragma once

#include "workbench/Dialogs.h"

// No dialog may open during a measurement.
class SilentDialogs : public Dialogs {
public:
    void warning(QWidget*, const QString&, const QString&) override {}
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString&,
                                         QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override {
        return QMessageBox::Discard;
    }
    // 0 is QDialog::Rejected: callers see a cancelled dialog.
    int exec(QDialog&) override { return 0; }
};
