#pragma once

#include <QMetaType>
#include <QString>

// One answer of the update service: the newest release of the asked channel.
// An empty version means the service knows no release.
struct UpdateInfo {
    QString version;
    QString primaryLink;
    QString secondaryLink;
    QString sha256;    // published digest of the installer, hexadecimal
    QString signature; // base64 Ed25519 signature of the release text (ReleaseCheck.h)
};

Q_DECLARE_METATYPE(UpdateInfo)
