#pragma once

#include <cstddef>

// One named text: the id and its texts in LanguageIndex order 0..4
// (Italian, English, French, German, Spanish).
struct UiTextEntry {
    const char* id;
    const char* texts[5];
};

extern const UiTextEntry uiTextTable[];
extern const std::size_t uiTextTableSize;
