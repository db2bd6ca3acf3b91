#include "workbench/StartupArguments.h"

#include "i18n/Languages.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString EXPORT_CSV = QStringLiteral("--export-csv");
const QString EXPORT_PDF = QStringLiteral("--export-pdf");
const QString LANGUAGE = QStringLiteral("--language");

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

int languageForCode(const QString& code) {
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        if (code == languageCode(i))
            return i;
    }
    return -1;
}

// "--export-csv PROJECT OUT", "--export-pdf PROJECT OUT" (both may be given
// for one project) and "--language CODE"; nothing else is allowed, so a
// script's typing error never passes unnoticed.
StartupRequest parseBatchExport(const QStringList& arguments) {
    StartupRequest request;
    request.action = StartupRequest::BatchExport;
    auto bad = [&request](const QString& argument, const char* reason = "batchArguments") {
        request.action = StartupRequest::BadArguments;
        request.badArgument = argument;
        request.badReason = reason;
        return request;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == EXPORT_CSV || argument == EXPORT_PDF) {
            QString& out = argument == EXPORT_CSV ? request.csvPath : request.pdfPath;
            if (!out.isEmpty() || i + 2 >= arguments.size())
                return bad(argument);
            const QString& project = arguments[i + 1];
            if (project.isEmpty() || arguments[i + 2].isEmpty())
                return bad(argument);
            if (!request.projectPath.isEmpty() && project != request.projectPath)
                return bad(project);
            // An output over the project or over the other output would
            // destroy a file the user keeps.
            const QString& target = arguments[i + 2];
            if (sameFile(target, project))
                return bad(target, "batchOverProject");
            if (sameFile(target, request.csvPath) || sameFile(target, request.pdfPath))
                return bad(target, "batchOverOutput");
            request.projectPath = project;
            out = target;
            i += 2;
        } else if (argument == LANGUAGE) {
            if (request.language >= 0 || i + 1 >= arguments.size())
                return bad(argument);
            request.language = languageForCode(arguments[i + 1]);
            if (request.language < 0)
                return bad(arguments[i + 1]);
            i += 1;
        } else {
            return bad(argument);
        }
    }
    return request;
}

} // namespace

StartupRequest parseStartupArguments(const QStringList& arguments) {
    StartupRequest request;
    if (arguments.contains(QStringLiteral("--verify-features")))
        request.action = StartupRequest::VerifyFeatures;
    else if (arguments.contains(QStringLiteral("--preview")))
        request.action = StartupRequest::Preview;
    else if (arguments.contains(QStringLiteral("--smoke-test")))
        request.action = StartupRequest::SmokeTest;
    else if (arguments.contains(EXPORT_CSV) || arguments.contains(EXPORT_PDF))
        request = parseBatchExport(arguments);
    // A file manager passes the file as the only argument. Anything that looks
    // like an option (an unknown or misspelt switch) only starts the program.
    else if (arguments.size() == 2 && !arguments.at(1).startsWith(QLatin1Char('-')) &&
             !arguments.at(1).isEmpty()) {
        request.action = StartupRequest::OpenProject;
        request.projectPath = arguments.at(1);
    }
    return request;
}
