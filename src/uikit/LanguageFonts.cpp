#include "uikit/LanguageFonts.h"

#include "i18n/Languages.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace {

const char* const PROGRAM_FAMILY = "Segoe UI";
// Simplified Chinese faces of Linux and of Windows.
const char* const SIMPLIFIED_CHINESE_FAMILIES[] = {"Noto Sans CJK SC", "Source Han Sans SC",
                                                   "Microsoft YaHei"};

bool drawsHan(const QString& family) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    for (QFontDatabase::WritingSystem s :
         {QFontDatabase::SimplifiedChinese, QFontDatabase::TraditionalChinese,
          QFontDatabase::Japanese, QFontDatabase::Korean}) {
        if (systems.contains(s))
            return true;
    }
    return false;
}

} // namespace

QStringList languageFontFamilies(int language) {
    const QString program = QLatin1String(PROGRAM_FAMILY);
    QStringList families{program};
    if (language != LanguageChinese)
        return families;
    // With a list, a missing first face is no longer replaced by the system's
    // substitute: name that substitute, unless it brings Han forms of its own.
    const QString substitute = QFontInfo(QFont(program)).family();
    if (!substitute.isEmpty() && substitute != program && !drawsHan(substitute))
        families << substitute;
    for (const char* family : SIMPLIFIED_CHINESE_FAMILIES)
        families << QLatin1String(family);
    return families;
}

QString programFontFamily() {
    // Looked up once: a face the system lacks sends every font request of the
    // window through the system's substitution.
    static const QString family = [] {
        QFont font{QLatin1String(PROGRAM_FAMILY)};
        // At the sheet's text size, so the face loaded here is the one the
        // window's texts then use.
        font.setPixelSize(12);
        const QString drawn = QFontInfo(font).family();
        return drawn.isEmpty() ? QString::fromLatin1(PROGRAM_FAMILY) : drawn;
    }();
    return family;
}

void useProgramFontByDefault() {
    // A widget measures its text with the default font before the sheet's
    // font reaches it (a line edit lays its text out as it is made). Where
    // the system draws its default face with the program's face anyway,
    // naming that face spares each such request (one per size, weight and
    // script) the system's substitution, and draws the same glyphs.
    QFont font = QGuiApplication::font();
    const QString program = programFontFamily();
    if (font.families() == QStringList{program} || QFontInfo(font).family() != program)
        return;
    font.setFamilies({program});
    QGuiApplication::setFont(font);
}

QString styleSheetFontFamilies(int language) {
    // The program's face comes first; the face that draws it stands in for it.
    QStringList families = languageFontFamilies(language);
    families.front() = programFontFamily();
    families.removeDuplicates();
    QStringList quoted;
    for (const QString& family : families)
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

QFont languageFont(int language, int pixelSize) {
    QFont font{QString::fromLatin1(PROGRAM_FAMILY)};
    font.setFamilies(languageFontFamilies(language));
    font.setPixelSize(pixelSize);
    return font;
}
