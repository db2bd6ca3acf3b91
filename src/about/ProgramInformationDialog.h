#pragma once

#include "about/UpdateInfo.h"

#include <QDialog>

#include <functional>

class InstallerLauncher;
class QLabel;
class QPushButton;
class UpdateClient;

// The program information dialog with the update check, download, digest
// check and installer start. The check starts with startCheck(), not in the
// constructor, so the dialog can be built without touching the network.
class ProgramInformationDialog : public QDialog {
    Q_OBJECT
public:
    ProgramInformationDialog(QWidget* parent, std::function<bool()> canProceed,
                             std::function<void()> markSaved);
    ~ProgramInformationDialog() override;

    UpdateClient& updateClient() { return *client; }
    const UpdateInfo& storedInfo() const { return info; }
    // Where the last download was asked to go; empty before the first one.
    QString downloadDestination() const { return destination; }

    // Replacements for tests; the launcher stays owned by the caller.
    void setInstallerLauncher(InstallerLauncher* launcher);
    void setQuitFunction(std::function<void()> quit);

    void startCheck();

    void onUpdateChecked(const UpdateInfo& answer);
    void onNetworkError(const QString& message);
    void onUpdateClicked();
    void onUpdateDownloaded(const QString& path);

private:
    void buildContent();
    void startInstaller(const QString& path);

    std::function<bool()> canProceed;
    std::function<void()> markSaved;
    std::function<void()> quit;
    InstallerLauncher* launcher = nullptr;

    UpdateClient* client = nullptr;
    UpdateInfo info;
    QString destination;

    QLabel* onlineVersion = nullptr;
    QLabel* status = nullptr;
    QPushButton* updateButton = nullptr;
};
