#pragma once

#include <QString>
#include <QStringList>

// The projects last opened or saved, newest first, kept in the settings
// store beside the language.
namespace recentprojects {

inline constexpr int MAX_ENTRIES = 10;
inline constexpr const char* SETTINGS_KEY = "ui/recentProjects";

// The stored list; entries that are not strings or repeat are dropped.
QStringList load();
void store(const QStringList& paths);

// path moved to the front (once), the list cut to MAX_ENTRIES.
QStringList withEntry(const QStringList& paths, const QString& path);
// The list without path and without files that no longer exist.
QStringList pruned(const QStringList& paths, const QString& path = QString());

// Stores path as the newest entry and drops the files that have gone.
void remember(const QString& path);
void forget(const QString& path);

// The absolute, clean form every entry is kept in.
QString normalized(const QString& path);

} // namespace recentprojects
