#pragma once

#include <QObject>

// The tools' self-check with its three screenshots.
class ToolsVerificationTest : public QObject {
    Q_OBJECT
private slots:
    void passesAndRestoresState_data();
    void passesAndRestoresState();
    void restoresSelectedCoil();
    void failsWhenDirectoryCannotBeCreated();
};
