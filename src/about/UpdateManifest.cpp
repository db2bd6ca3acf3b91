#include "about/UpdateManifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QUrlQuery>

bool isValidChannelName(const QString& channel) {
    if (channel.isEmpty() || channel.size() > 64)
        return false;
    for (const QChar c : channel) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!allowed)
            return false;
    }
    return true;
}

QUrl manifestUrl(const QUrl& server, const QString& product, const QString& channel,
                 const QString& installedVersion) {
    if (!isValidChannelName(channel) || !server.isValid())
        return {};
    QUrl url = server;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + channel + QStringLiteral(".json"));
    QUrlQuery query(server);
    query.removeAllQueryItems(QStringLiteral("product"));
    query.removeAllQueryItems(QStringLiteral("channel"));
    query.removeAllQueryItems(QStringLiteral("version"));
    query.addQueryItem(QStringLiteral("product"), product);
    query.addQueryItem(QStringLiteral("channel"), channel);
    query.addQueryItem(QStringLiteral("version"), installedVersion);
    url.setQuery(query);
    url.setFragment({});
    return url;
}

namespace {

// An optional text member: absent or null gives an empty text, any other type fails.
bool readText(const QJsonObject& object, const char* key, QString& out) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.clear();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

ManifestResult failure(const QString& error) {
    ManifestResult result;
    result.error = error;
    return result;
}

} // namespace

ManifestResult parseUpdateManifest(const QByteArray& json, const QString& product) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failure(QStringLiteral("The update server sent an unreadable release manifest."));
    const QJsonObject object = document.object();

    if (!object.value(QLatin1String("version")).isString())
        return failure(QStringLiteral("The release manifest has no version."));

    QString manifestProduct;
    if (!readText(object, "product", manifestProduct))
        return failure(QStringLiteral("The release manifest is malformed."));
    if (!manifestProduct.isEmpty() && manifestProduct != product)
        return failure(QStringLiteral("The release manifest belongs to another product."));

    ManifestResult result;
    result.info.version = object.value(QLatin1String("version")).toString().trimmed();
    if (!readText(object, "primaryUrl", result.info.primaryLink) ||
        !readText(object, "secondaryUrl", result.info.secondaryLink) ||
        !readText(object, "sha256", result.info.sha256))
        return failure(QStringLiteral("The release manifest is malformed."));
    result.ok = true;
    return result;
}
