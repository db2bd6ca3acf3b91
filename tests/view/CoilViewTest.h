#pragma once

#include <QObject>

// The widget: camera interaction, setters, placeholder and off-screen grabs.
class CoilViewTest : public QObject {
    Q_OBJECT
private slots:
    void constructedState();
    void drag_data();
    void drag();
    void wheel_data();
    void wheel();
    void doubleClick_data();
    void doubleClick();
    void cameraSurvivesMessageAndCoil();
    void placeholder_data();
    void placeholder();
    void grabNeverShownDrawing();
    void grabNeverShownModel();
    void paintsWithThePainters_data();
    void paintsWithThePainters();
    void repaintsOnlyWhatChanged_data();
    void repaintsOnlyWhatChanged();
};
