#pragma once

#include "about/UpdateInfo.h"

#include <QString>
#include <QUrl>
#include <QVersionNumber>

// Dotted version numbers compared numerically ("0.4.10" is newer than "0.4.7");
// an online version that is not dotted numbers is never newer.
bool isNewerVersion(const QString& online, const QString& installed);

// Below, equal to or above zero as a parsed online version is older than, the
// same as or newer than the installed one; trailing zeros carry no meaning.
int compareWithInstalled(const QVersionNumber& online, const QString& installed);

// The primary link, or the secondary one when the primary is empty; an invalid
// QUrl unless the chosen link is a well-formed https URL with a host.
QUrl chooseDownloadLink(const UpdateInfo& info);

// "HELIVANE-Setup-<version>.exe", written from the parsed numbers alone, so
// nothing the server sends reaches the file name; empty for a null version.
QString installerFileName(const QVersionNumber& version);
