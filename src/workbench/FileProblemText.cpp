#include "workbench/FileProblemText.h"

#include "i18n/TextTables.h"

QString withFileProblem(const QString& message, coil::FileProblem problem, int language) {
    const char* cause = nullptr;
    switch (problem) {
    case coil::FileProblem::NoSpace:
        cause = "diskFullCause";
        break;
    case coil::FileProblem::AccessDenied:
        cause = "accessDeniedCause";
        break;
    case coil::FileProblem::ReadOnly:
        cause = "readOnlyCause";
        break;
    case coil::FileProblem::NotRegular:
        cause = "notRegularCause";
        break;
    case coil::FileProblem::Other:
        break;
    }
    return cause ? message + QLatin1Char('\n') + uiText(cause, language) : message;
}
