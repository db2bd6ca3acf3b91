// Feeds arbitrary bytes to the project reader: it must either return a
// document that validates and writes back, or throw a standard exception.
#include "project/ProjectFile.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(coil::MAX_PROJECT_FILE_BYTES))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const coil::ProjectDocument document = coil::projectFromJson(bytes);
        coil::validateProject(document);
        // What was accepted must read back unchanged.
        if (coil::projectFromJson(coil::projectToJson(document)) != document)
            std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
