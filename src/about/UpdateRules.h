#pragma once

#include "about/UpdateInfo.h"

#include <QString>
#include <QUrl>

// Dotted version numbers compared numerically ("0.4.10" is newer than "0.4.7").
bool isNewerVersion(const QString& online, const QString& installed);

// The primary link, or the secondary one when the primary is empty; an invalid
// QUrl unless the chosen link is a well-formed https URL with a host.
QUrl chooseDownloadLink(const UpdateInfo& info);

// "HELIVANE-Setup-<version>.exe" with characters unusable in file names replaced.
QString installerFileName(const QString& version);
