#pragma once

#include <QString>
#include <QStringList>

// What a successful verification run from a fresh start leaves in its folder.
namespace artefacts {

// The window pictures, in the order the run writes them.
QStringList windowImages();

// Every missing, unreadable or wrong artefact in folder, one line each;
// empty when everything is in order.
QStringList problems(const QString& folder);

// Overwrites every file under folder with a few bytes that are no valid
// artefact, so that a later run must replace each of them.
void spoil(const QString& folder);

} // namespace artefacts
