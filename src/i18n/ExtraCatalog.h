#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The parsed top level of an extra-language document; text that is not a JSON
// object gives an empty object.
QJsonObject parseExtraCatalog(const QByteArray& json);

// Element `language` - 5 of root[member][key] when that is an array of exactly
// two elements; empty for languages 0..4 and for anything malformed.
QString extraCatalogText(const QJsonObject& root, const QString& member, const QString& key,
                         int language);

// Test seam: forget the loaded document and read `path` (a file or a ":/" resource)
// at the next Russian or Chinese lookup instead of ":/i18n/extra.json".
void reloadExtraCatalogFrom(const QString& path);
