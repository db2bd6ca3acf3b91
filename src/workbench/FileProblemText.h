#pragma once

#include "project/FileProblem.h"

#include <QString>

// message, then the cause on a line of its own when it is known.
QString withFileProblem(const QString& message, coil::FileProblem problem, int language);
