#pragma once

// How the user-interface test programs start: a settings store of their own
// (the real one is never touched) and the program's identity.
#include <QApplication>
#include <QSettings>
#include <QString>

inline void useScratchSettings(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

inline void setProgramIdentity() {
    QApplication::setOrganizationName(QStringLiteral("Tornwic"));
    QApplication::setApplicationName(QStringLiteral("Helivane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
}
