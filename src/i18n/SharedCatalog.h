#pragma once

#include <QString>

#include <cstddef>

// One pair of the English-keyed catalogue.
struct SharedCatalogEntry {
    const char* english;
    const char* translated;
};

// The built-in list of a CatalogLanguage (Italian, Spanish, French, German);
// English and the resource languages have none (size 0).
struct SharedCatalogList {
    const SharedCatalogEntry* entries;
    std::size_t size;
};
SharedCatalogList sharedCatalogList(int catalogLanguage);

// Translation of `english` in a built-in list; a null string when absent.
QString sharedCatalogText(int catalogLanguage, const QString& english);
