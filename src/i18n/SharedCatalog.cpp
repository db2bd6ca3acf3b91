#include "i18n/SharedCatalog.h"

#include <QHash>

namespace {

using CatalogHash = QHash<QString, QString>;

CatalogHash buildHash(int catalogLanguage) {
    CatalogHash hash;
    const SharedCatalogList list = sharedCatalogList(catalogLanguage);
    for (std::size_t i = 0; i < list.size; ++i) {
        hash.insert(QString::fromUtf8(list.entries[i].english),
                    QString::fromUtf8(list.entries[i].translated));
    }
    return hash;
}

} // namespace

QString sharedCatalogText(int catalogLanguage, const QString& english) {
    if (catalogLanguage < 1 || catalogLanguage > 4)
        return QString();
    // Built once per language; the lists are constant.
    static const CatalogHash hashes[4] = {buildHash(1), buildHash(2), buildHash(3), buildHash(4)};
    const CatalogHash& hash = hashes[catalogLanguage - 1];
    const auto it = hash.constFind(english);
    return it == hash.constEnd() ? QString() : it.value();
}
