#pragma once

#include "about/UpdateInfo.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// The release manifest the update server publishes per channel (see UPDATE_MANIFEST.md).

// Channel names are part of the request path: letters, digits, '-' and '_' only.
bool isValidChannelName(const QString& channel);

// <server>/<channel>.json?product=..&channel=..&version=.. ; the server's own
// path and query are kept. Invalid QUrl when the channel name is not acceptable.
QUrl manifestUrl(const QUrl& server, const QString& product, const QString& channel,
                 const QString& installedVersion);

struct ManifestResult {
    bool ok = false;
    UpdateInfo info;
    QString error; // English, shown to the user as the failure detail
};

// Parses and checks a manifest; product is the identification this program sends.
ManifestResult parseUpdateManifest(const QByteArray& json, const QString& product);
