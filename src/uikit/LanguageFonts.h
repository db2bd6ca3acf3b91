#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Font families for the texts of one language, in order of preference. The
// program's face comes first ("Segoe UI", or the face the system draws it
// with); Chinese then names Simplified Chinese CJK faces, so that Han
// characters take their simplified forms whatever the system's own locale
// prefers (a Japanese face would draw 骨 and 直 in their Japanese forms).
QStringList languageFontFamilies(int language);

// The face the system draws the program's face with: "Segoe UI" where it is
// installed, else the system's substitute for it (looked up once).
QString programFontFamily();

// Makes the application's default font the program's face where the system
// draws its default face with it anyway (nothing drawn changes); call before
// the first widget exists.
void useProgramFontByDefault();

// The same list as the value of a style-sheet font-family, the program's face
// named as programFontFamily() names it: "DejaVu Sans", "…".
QString styleSheetFontFamilies(int language);

// A font of those families at a pixel size.
QFont languageFont(int language, int pixelSize);
