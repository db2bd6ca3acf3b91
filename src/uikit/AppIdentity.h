#pragma once

#include "HelivaneVersion.h"

// Fixed identity of the program: settings location, titles and captions.
namespace appidentity {

inline constexpr const char* ORGANIZATION = "Tornwic";
inline constexpr const char* APPLICATION = "Helivane";
inline constexpr const char* VERSION = HELIVANE_VERSION;
inline constexpr const char* DISPLAY_NAME = "HELIVANE";

// Caption of every message box and file dialog of the window.
inline constexpr const char* CAPTION = "HELIVANE";
inline constexpr const char* PROJECT_FILTER = "HELIVANE (*.helivane)";
inline constexpr const char* DEFAULT_PROJECT_NAME = "HELIVANE.helivane";

inline constexpr const char* SPLITTER_KEY = "ui/workspaceSplitter";
// The main window's place and size (not maximized), and whether it was maximized.
inline constexpr const char* GEOMETRY_KEY = "ui/windowGeometry";
inline constexpr const char* MAXIMIZED_KEY = "ui/windowMaximized";

} // namespace appidentity
