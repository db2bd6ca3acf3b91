#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the settings store at a scratch folder and gives the application the
// organisation and application names used by the program.
void useScratchSettings();

// Writes `json` into a file of `dir` and returns its path.
QString writeCatalogFile(const QTemporaryDir& dir, const QByteArray& json);
