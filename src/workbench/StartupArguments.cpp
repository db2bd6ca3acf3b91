#include "workbench/StartupArguments.h"

StartupRequest parseStartupArguments(const QStringList& arguments) {
    StartupRequest request;
    if (arguments.contains(QStringLiteral("--verify-features")))
        request.action = StartupRequest::VerifyFeatures;
    else if (arguments.contains(QStringLiteral("--preview")))
        request.action = StartupRequest::Preview;
    else if (arguments.contains(QStringLiteral("--smoke-test")))
        request.action = StartupRequest::SmokeTest;
    // A file manager passes the file as the only argument. Anything that looks
    // like an option (an unknown or misspelt switch) only starts the program.
    else if (arguments.size() == 2 && !arguments.at(1).startsWith(QLatin1Char('-')) &&
             !arguments.at(1).isEmpty()) {
        request.action = StartupRequest::OpenProject;
        request.projectPath = arguments.at(1);
    }
    return request;
}
