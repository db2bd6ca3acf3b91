#include "workbench/RecentProjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace recentprojects {

namespace {

Qt::CaseSensitivity fileNameCase() {
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool samePath(const QString& a, const QString& b) {
    return a.compare(b, fileNameCase()) == 0;
}

bool containsPath(const QStringList& paths, const QString& path) {
    for (const QString& p : paths) {
        if (samePath(p, path))
            return true;
    }
    return false;
}

} // namespace

QString normalized(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList load() {
    const QVariant stored = QSettings().value(QLatin1String(SETTINGS_KEY));
    QStringList paths;
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QString)
            continue;
        const QString path = entry.toString();
        if (!path.isEmpty() && !containsPath(paths, path) && paths.size() < MAX_ENTRIES)
            paths << path;
    }
    return paths;
}

void store(const QStringList& paths) {
    QSettings settings;
    if (paths.isEmpty())
        settings.remove(QLatin1String(SETTINGS_KEY));
    else
        settings.setValue(QLatin1String(SETTINGS_KEY), paths);
}

QStringList withEntry(const QStringList& paths, const QString& path) {
    QStringList result{path};
    for (const QString& p : paths) {
        if (!samePath(p, path) && result.size() < MAX_ENTRIES)
            result << p;
    }
    return result;
}

QStringList pruned(const QStringList& paths, const QString& path) {
    QStringList result;
    for (const QString& p : paths) {
        if (!samePath(p, path) && QFileInfo::exists(p))
            result << p;
    }
    return result;
}

void remember(const QString& path) {
    store(withEntry(pruned(load()), normalized(path)));
}

void forget(const QString& path) {
    const QString gone = normalized(path);
    QStringList paths = load();
    paths.removeIf([&](const QString& p) { return samePath(p, gone); });
    store(paths);
}

} // namespace recentprojects
