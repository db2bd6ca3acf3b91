#include "about/UpdateRules.h"

#include <QVersionNumber>

bool isNewerVersion(const QString& online, const QString& installed) {
    // Trailing zeros carry no meaning: 0.4.7.0 is the release 0.4.7.
    const QVersionNumber onlineNumber = QVersionNumber::fromString(online.trimmed()).normalized();
    const QVersionNumber installedNumber =
        QVersionNumber::fromString(installed.trimmed()).normalized();
    return QVersionNumber::compare(onlineNumber, installedNumber) > 0;
}

QUrl chooseDownloadLink(const UpdateInfo& info) {
    const QString link = info.primaryLink.isEmpty() ? info.secondaryLink : info.primaryLink;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}

QString installerFileName(const QString& version) {
    QString name = version.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("latest");
    static const QString unusable = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name) {
        if (unusable.contains(c))
            c = u'_';
    }
    return QStringLiteral("HELIVANE-Setup-%1.exe").arg(name);
}
