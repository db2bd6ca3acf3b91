#include "i18n/ExtraCatalog.h"

#include "i18n/TextTables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace {

const char* const resourcePath = ":/i18n/extra.json";

struct CatalogState {
    QMutex mutex;
    QString path = QString::fromLatin1(resourcePath);
    bool loaded = false;
    QJsonObject root;
};

CatalogState& state() {
    static CatalogState catalog;
    return catalog;
}

// Read once per process (or per test reload); the document stays in memory.
QJsonObject loadedRoot() {
    CatalogState& catalog = state();
    const QMutexLocker lock(&catalog.mutex);
    if (!catalog.loaded) {
        QFile file(catalog.path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("Missing language catalog");
        catalog.root = parseExtraCatalog(file.readAll());
        catalog.loaded = true;
    }
    return catalog.root;
}

} // namespace

QJsonObject parseExtraCatalog(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isObject() ? document.object() : QJsonObject();
}

QString extraCatalogText(const QJsonObject& root, const QString& member, const QString& key,
                         int language) {
    if (language <= 4 || language > 6)
        return QString();
    const QJsonArray pair = root.value(member).toObject().value(key).toArray();
    if (pair.size() != 2)
        return QString();
    return pair.at(language - 5).toString();
}

void reloadExtraCatalogFrom(const QString& path) {
    CatalogState& catalog = state();
    const QMutexLocker lock(&catalog.mutex);
    catalog.path = path;
    catalog.loaded = false;
    catalog.root = QJsonObject();
}

QString extraText(const char* member, const QString& key, int language) {
    // Only Russian and Chinese live in the resource; the others never load it.
    if (language <= 4 || language > 6)
        return QString();
    return extraCatalogText(loadedRoot(), QString::fromUtf8(member), key, language);
}
