#pragma once

#include "tools/ToolsPanel.h"
#include "uikit/LazyPage.h"
#include "workbench/Workbench.h"

// The window's own parts the tests and benchmarks look at: the one way in.
class WorkbenchTestAccess {
public:
    explicit WorkbenchTestAccess(Workbench& window)
        : window(window) {}

    QUndoStack* undoStack() const { return window.undoStack; }
    WorkbenchSnapshot snapshot() const { return window.snapshot(); }
    // The tabs are built when first shown: asking for one builds it.
    AccuracyTab* accuracyTab() const {
        window.accuracyPage->content();
        return window.accuracyTab;
    }
    LazyPage* accuracyPage() const { return window.accuracyPage; }
    FrequencyField* analysisField() const { return window.analysisField; }
    FrequencyTab* frequencyTab() const {
        window.frequencyPage->content();
        return window.frequencyTab;
    }
    LazyPage* frequencyPage() const { return window.frequencyPage; }
    // The catalogue tab is built when first shown: asking for its table builds it.
    QTableWidget* catalogTable() const { return window.catalogView(); }
    QLabel* catalogNoteLabel() const {
        window.catalogView();
        return window.catalogNoteLabel;
    }
    // The tool windows are built when first used: asking for them here builds them.
    ToolsPanel* builtTools() const {
        window.toolsPanel->buildWindows();
        return window.toolsPanel;
    }

private:
    Workbench& window;
};
