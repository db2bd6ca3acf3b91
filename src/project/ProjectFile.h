#pragma once

#include "project/ProjectDocument.h"

#include <QByteArray>
#include <QString>

namespace coil {

constexpr qint64 MAX_PROJECT_FILE_BYTES = 2097152; // 2 MiB

// Validates, then writes atomically. Throws std::runtime_error / std::invalid_argument,
// coil::FileError when the file itself fails; an existing file at path is left
// as it was on failure.
void writeProjectFile(const QString& path, const ProjectDocument& document);

// Reads and validates. Throws on failure; returns a complete document only.
ProjectDocument readProjectFile(const QString& path);

// The text form of a (validated) document, as written to disk.
QByteArray projectToJson(const ProjectDocument& document);

// Parses the bytes of a project file (no size check) and validates the result.
ProjectDocument projectFromJson(const QByteArray& bytes);

} // namespace coil
