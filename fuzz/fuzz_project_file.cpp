// Feeds arbitrary bytes to the project reader: it must either return a
// document that validates and writes back, or throw a standard exception.
// The same bytes, taken as UTF-16 text, also become the title, notes and a
// wire name of a document: whatever validates must be written so that it
// reads back equal, whichever characters the texts hold.
#include "coil/WireCatalog.h"
#include "project/ProjectFile.h"

#include <QList>
#include <QStringView>

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

// Reading back what was written must neither fail nor change anything.
void requireRoundTrip(const coil::ProjectDocument& document) {
    try {
        if (coil::projectFromJson(coil::projectToJson(document)) != document)
            std::abort();
    } catch (const std::exception&) {
        std::abort();
    }
}

void readFileBytes(const QByteArray& bytes) {
    coil::ProjectDocument document;
    try {
        document = coil::projectFromJson(bytes);
        coil::validateProject(document);
    } catch (const std::exception&) {
        return;
    }
    requireRoundTrip(document);
}

// Three texts split at the first two U+0001 code units.
void writeTexts(const QByteArray& bytes) {
    const QString text(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    const QList<QStringView> parts = QStringView(text).split(QChar(1));
    coil::ProjectDocument document;
    document.title = parts.value(0).toString();
    document.notes = parts.value(1).toString();
    document.wires = {{parts.value(2).toString(), 1.0, 1.093}};
    try {
        coil::validateProject(document);
    } catch (const std::exception&) {
        return;
    }
    requireRoundTrip(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(coil::MAX_PROJECT_FILE_BYTES))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readFileBytes(bytes);
    writeTexts(bytes);
    return 0;
}
