// Language switch and the texts of the whole window.
#include "workbench/Workbench.h"

#include "session/CoilSession.h"
#include "workbench/AccuracyTab.h"
#include "workbench/FrequencyField.h"
#include "workbench/FrequencyTab.h"

#include "i18n/Languages.h"
#include "i18n/LineBreaks.h"
#include "i18n/Localization.h"
#include "i18n/TextTables.h"
#include "tools/ToolsPanel.h"
#include "uikit/AppIdentity.h"
#include "uikit/FittedColumns.h"
#include "view/CoilView.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <vector>

void Workbench::onLanguageSelected(int index) {
    languageIndex = index;
    // The language service stores the choice as it takes it (retranslate).
    retranslate();
}

void Workbench::retranslate() {
    const bool wasUpdating = updating;
    updating = true;
    coilSession->setLanguage(languageIndex);

    Localization& localization = Localization::instance();
    localization.setLanguage(workbenchLanguageMap(languageIndex));
    infoMenu->setTitle(localization.translate("Info"));
    if (QAction* about = findChild<QAction*>(QStringLiteral("aboutAction")))
        about->setText(localization.translate("Program information..."));

    {
        const QSignalBlocker blocker(languageCombo);
        languageCombo->setCurrentIndex(languageIndex);
    }
    applyToolkitLanguage(languageIndex);
    loadStyleSheet();

    const QLocale locale(languageLocaleName(languageIndex));
    for (int i = 1; i <= 5; ++i) {
        dimensionLabels[i - 1]->setText(numberedText(i));
        dimensionSpins[i - 1]->setLocale(locale);
    }
    turnsLabel->setText(text("turns"));

    analysisField->setNumberLocale(locale);
    for (const char* key : {"title", "mode", "wire", "notes", "analysisFrequency"}) {
        if (auto* label = findChild<QLabel*>(QStringLiteral("label_") + QLatin1String(key)))
            label->setText(text(key));
    }

    setButtonTexts({"new", "open", "save", "saveAs", "print", "pdf"});

    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("subtitle")))
        subtitle->setText(numberedText(0) + QStringLiteral("  /  ") +
                          QLatin1String(appidentity::VERSION));
    if (auto* geometryTitle = findChild<QLabel*>(QStringLiteral("geometryTitle")))
        geometryTitle->setText(text("geometryTitle"));
    if (auto* heroTitle = findChild<QLabel*>(QStringLiteral("heroTitle")))
        heroTitle->setText(text("model"));
    if (QPushButton* reset = button("resetCamera"))
        reset->setToolTip(text("resetView"));
    if (QPushButton* exportButton = button("export"))
        exportButton->setText(numberedText(6));

    modeCombo->setItemText(0, text("multi"));
    modeCombo->setItemText(1, text("single"));

    QStringList resultHeaders;
    for (int n = 7; n <= 12; ++n)
        resultHeaders << numberedText(n);
    resultsTable->setHorizontalHeaderLabels(resultHeaders);
    resultColumns->apply();
    if (catalogTable)
        setCatalogTexts();

    tabs->setTabText(0, text("results"));
    tabs->setTabText(1, text("diagram"));
    tabs->setTabText(2, text("catalog"));
    tabs->setTabText(3, text("accuracyTab"));
    if (accuracyTab)
        accuracyTab->setTexts(languageIndex, numberLocale());
    tabs->setTabText(4, text("frequencyTab"));
    if (frequencyTab)
        frequencyTab->setTexts(languageIndex, numberLocale());

    // Always three full stops: the menu entries open a window of their own.
    toolsMenu->setTitle(text("toolsMenu"));
    for (QAction* action : toolsMenu->actions())
        action->setText(uiText(action->objectName(), languageIndex) + QStringLiteral("..."));

    toolsPanel->setLanguage(languageIndex, numberLocale());
    drawingView->setTexts(keepPhrasesWhole(text("diagramHint")), text("simplified"));
    modelView->setTexts(keepPhrasesWhole(text("modelHint")), text("simplified"));

    retranslateRecentProjects();
    equalizeFormLabels();
    rebuildCatalogView();
    updating = wasUpdating;
    recalculate();
    updateWindowTitle();
}

void Workbench::setButtonTexts(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QPushButton* b = button(name);
        if (!b)
            continue;
        const QString label = text(name);
        b->setToolTip(label);
        b->setAccessibleName(label);
        b->setText(b->property("compact").toBool() ? QString() : label);
    }
}

void Workbench::setCatalogTexts() {
    setButtonTexts({"add", "remove", "use"});
    QStringList headers;
    for (const char* id : {"wireName", "copper", "insulated", "resistance", "weight"})
        headers << text(id);
    catalogTable->setHorizontalHeaderLabels(headers);
    catalogNoteLabel->setText(runningText(text("catalogNote")));
}

void Workbench::equalizeFormLabels() {
    // The form does not size its rows for wrapped labels, so a long label
    // would be cut off: give all labels one width and each the height its
    // text needs at that width.
    std::vector<QLabel*> labels(dimensionLabels.begin(), dimensionLabels.end());
    labels.push_back(turnsLabel);
    for (const char* key : {"title", "mode", "wire", "analysisFrequency"}) {
        if (auto* label = findChild<QLabel*>(QStringLiteral("label_") + QLatin1String(key)))
            labels.push_back(label);
    }
    // The column is as wide as the one label that must not wrap (the turns
    // label) but at least LABEL_COLUMN_WIDTH; the others wrap into it, so the
    // fields keep room for their texts.
    constexpr int LABEL_COLUMN_WIDTH = 112;
    for (QLabel* label : labels) {
        label->ensurePolished();
        label->setMinimumSize(0, 0);
    }
    const int width = std::max(LABEL_COLUMN_WIDTH, turnsLabel->sizeHint().width());
    for (QLabel* label : labels) {
        label->setMinimumWidth(width);
        if (label->wordWrap())
            label->setMinimumHeight(label->heightForWidth(width));
    }
}
