#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Switches are whole, case-sensitive
// arguments and precedence decides, not their order; without a switch, a
// single further argument names a project file to open.
struct StartupRequest {
    enum Action { VerifyFeatures, Preview, SmokeTest, OpenProject, Interactive };
    Action action = Interactive;
    QString projectPath;
};

// arguments as the application parsed them, the program path first.
StartupRequest parseStartupArguments(const QStringList& arguments);
