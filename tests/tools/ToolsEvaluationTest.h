#pragma once

#include <QObject>

// Results, row visibility, hand-over actions, settings and the report section.
class ToolsEvaluationTest : public QObject {
    Q_OBJECT
private slots:
    void noCoilWithSelectedValues();
    void manualInductanceWithoutCoil();
    void selectedCoilDrivesLcAndLosses();
    void lcFiguresInLocale_data();
    void lcFiguresInLocale();
    void rowVisibility_data();
    void rowVisibility();
    void additionalCExceedsRequiredTotal();
    void transferCopiesInductanceToTarget();
    void tuningRangeEndpoints_data();
    void tuningRangeEndpoints();
    void turnsResultMatchesEngine_data();
    void turnsResultMatchesEngine();
    void applyPassesResultToOwner();
    void targetOutsideRangeDisablesApply();
    void invalidGeometryShowsMessage();
    void applyToolSettingsRoundTripsQuietly();
    void languageChangeReformatsNumbers();
    void reportSectionReflectsWidgets_data();
    void reportSectionReflectsWidgets();
};
