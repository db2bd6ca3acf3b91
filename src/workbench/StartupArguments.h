#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Switches are whole, case-sensitive
// arguments and precedence decides, not their order; without a switch, a
// single further argument names a project file to open.
struct StartupRequest {
    enum Action {
        VerifyFeatures,
        Preview,
        SmokeTest,
        BatchExport,  // export without a window: csvPath and/or pdfPath
        BadArguments, // a batch export asked for wrongly: badArgument
        OpenProject,
        Interactive
    };
    Action action = Interactive;
    QString projectPath;
    QString csvPath;
    QString pdfPath;
    int language = -1; // LanguageIndex of "--language", -1 when not given
    QString badArgument;
    // Text key of the message that names badArgument and why it is refused.
    const char* badReason = "batchArguments";

    // Runs without a window (and so without a display).
    bool headless() const { return action == BatchExport || action == BadArguments; }
};

// arguments as the application parsed them, the program path first.
StartupRequest parseStartupArguments(const QStringList& arguments);
