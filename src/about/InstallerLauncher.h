#pragma once

#include <QString>

class QWidget;

enum class InstallerStart { Started, Cancelled, Failed };

// Starts a downloaded installer; replaced in tests.
class InstallerLauncher {
public:
    virtual ~InstallerLauncher() = default;
    // nativePath: absolute, native separators; owner: the window that asks.
    virtual InstallerStart start(QWidget* owner, const QString& nativePath,
                                 const QString& parameters) = 0;
};

// The shell's "open" action on Windows (the system elevation prompt may
// cancel it); elsewhere the file started as a detached process.
class ShellInstallerLauncher : public InstallerLauncher {
public:
    InstallerStart start(QWidget* owner, const QString& nativePath,
                         const QString& parameters) override;
};

// Installer language for a CatalogLanguage ("german", ...; "english" otherwise).
QString installerLanguageName(int catalogLanguage);

// The silent-install parameter string handed to the installer.
QString installerParameters(qint64 processId, int catalogLanguage);
