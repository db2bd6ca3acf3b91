// Switching the language: every text, every number format, nothing of the
// project lost, and the choice back after a restart.
#include "HelivaneVersion.h"
#include "TestClasses.h"
#include "WorkbenchFixture.h"

#include "i18n/Languages.h"
#include "i18n/Localization.h"
#include "i18n/TextTables.h"
#include "tools/ToolsPanel.h"
#include "uikit/LanguageFonts.h"
#include "view/CoilView.h"
#include "workbench/WorkbenchTestAccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

using TextMap = std::map<QString, QString>;

QString keyOf(const QObject* object, const QString& what) {
    return QString::number(quintptr(object), 16) + QLatin1Char('/') + object->objectName() +
           QLatin1Char('/') + what;
}

// Every text the main window shows, keyed by widget, leaving out the tool
// windows, the brand, the language names and the wire names.
TextMap windowTexts(Workbench& w) {
    TextMap texts;
    auto add = [&](const QObject* o, const QString& what, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts[keyOf(o, what)] = text;
    };
    for (QWidget* widget : w.findChildren<QWidget*>()) {
        if (widget == static_cast<QWidget*>(w.toolsPanel) || w.toolsPanel->isAncestorOf(widget))
            continue;
        // The toolkit's own parts (tab scroll arrows, viewports) name themselves.
        if (qobject_cast<QTabBar*>(widget->parentWidget()) ||
            widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (widget == w.languageCombo || widget == w.heroMetricsLabel ||
            widget->objectName() == QLatin1String("brand"))
            continue;
        add(widget, QStringLiteral("tooltip"), widget->toolTip());
        add(widget, QStringLiteral("accessible"), widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label, QStringLiteral("text"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button, QStringLiteral("text"), button->text());
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, QStringLiteral("tab%1").arg(i), tabs->tabText(i));
        }
        if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            for (int c = 0; c < table->columnCount(); ++c)
                add(table, QStringLiteral("header%1").arg(c),
                    table->horizontalHeaderItem(c)->text());
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            add(menu, QStringLiteral("title"), menu->title());
            for (QAction* a : menu->actions())
                add(a, QStringLiteral("action"), a->text());
        }
    }
    add(w.modeCombo, QStringLiteral("item0"), w.modeCombo->itemText(0));
    add(w.modeCombo, QStringLiteral("item1"), w.modeCombo->itemText(1));
    add(w.wireCombo, QStringLiteral("item0"), w.wireCombo->itemText(0));
    return texts;
}

// Texts that really are written the same in English and in the language.
QSet<QString> sameAsEnglish(int language) {
    QSet<QString> same;
    for (const QString& id : uiTextIds()) {
        if (uiText(id, language) == uiText(id, LanguageEnglish)) {
            same << uiText(id, LanguageEnglish)
                 << uiText(id, LanguageEnglish) + QStringLiteral("...");
        }
    }
    for (int n = 0; n <= 16; ++n) {
        if (workbenchText(n, language) == workbenchText(n, LanguageEnglish))
            same << workbenchText(n, LanguageEnglish)
                 << workbenchText(n, LanguageEnglish) + QStringLiteral("  /  " HELIVANE_VERSION);
    }
    return same;
}

// Two Han characters whose Simplified Chinese and Japanese forms differ.
QImage drawnHan(const QFont& font) {
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont sized = font;
    sized.setPixelSize(30);
    painter.setFont(sized);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("骨直"));
    return image;
}

bool decimalComma(int language) {
    return language != LanguageEnglish && language != LanguageChinese;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void switchKeepsTheProjectAndReformats_data();
    void switchKeepsTheProjectAndReformats();
    void switchAddsNoModifiedMark();
    void lastLanguageIsBackAfterARestart();
    void chineseIsDrawnInTheSimplifiedFace();
    void windowNamesTheFaceTheProgramFaceIsDrawnWith();
    void defaultFontTakesTheProgramFaceOnlyWhereItIsDrawnWithIt();
};

void LanguageTest::switchKeepsTheProjectAndReformats_data() {
    QTest::addColumn<int>("language");
    const QStringList names = nativeLanguageNames();
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        QTest::newRow(names[i].toUtf8().constData()) << i;
}

void LanguageTest::switchKeepsTheProjectAndReformats() {
    QFETCH(int, language);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.helivane"));
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    const TextMap english = windowTexts(w);

    w.titleEdit->setText(QStringLiteral("Coil A"));
    w.wireCombo->setCurrentIndex(12);
    f.fake().saveAnswers = {path};
    QVERIFY(w.saveProject(false));
    w.resultsTable->setCurrentCell(4, 0);
    QVERIFY(w.modified);
    const coil::ProjectDocument before = w.collectProject();

    if (language == LanguageEnglish)
        w.languageCombo->setCurrentIndex(LanguageGerman);
    w.languageCombo->setCurrentIndex(language);

    QCOMPARE(w.languageIndex, language);
    QCOMPARE(QSettings().value(QStringLiteral("workbench/language")).toInt(), language);
    QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), languageCode(language));
    QCOMPARE(Localization::instance().language(), workbenchLanguageMap(language));
    QCOMPARE(w.collectProject(), before);
    QCOMPARE(w.resultsTable->currentRow(), 4);
    QCOMPARE(w.currentFilePath, path);
    QCOMPARE(w.modified, true);
    QCOMPARE(w.windowTitle(), QStringLiteral("* Coil A — HELIVANE " HELIVANE_VERSION));
    QCOMPARE(w.wireCombo->currentIndex(), 0);

    // Numbers in the language's own format everywhere.
    const QLocale locale(languageLocaleName(language));
    QCOMPARE(w.dimensionSpins[0]->locale(), locale);
    const QChar separator = decimalComma(language) ? QLatin1Char(',') : QLatin1Char('.');
    const QString insulated = w.dimensionSpins[4]->text();
    QCOMPARE(insulated, locale.toString(w.dimensionSpins[4]->value(), 'f', 4));
    QVERIFY2(insulated.contains(separator), qPrintable(insulated));
    QCOMPARE(w.resultsTable->item(4, 2)->text(),
             locale.toString(w.results[4].meanDiameterMm, 'f', 4));
    QVERIFY(w.resultsTable->item(4, 2)->text().contains(separator));
    QCOMPARE(WorkbenchTestAccess(w).catalogTable()->item(2, 2)->text(),
             locale.toString(w.catalog[2].insulatedMm, 'f', 4));
    QVERIFY(plainSpaces(w.summaryLabel->text())
                .contains(locale.toString(w.results[4].inductanceUh, 'f', 4)));
    QVERIFY(w.heroMetricsLabel->text().contains(locale.toString(w.results[4].wireLengthM, 'g', 5)));

    // Compact buttons: picture only, name in the tooltip.
    for (const char* name : {"saveAs", "print", "pdf"}) {
        QPushButton* b = f.button(name);
        QVERIFY2(b->text().isEmpty(), name);
        QCOMPARE(b->toolTip(), uiText(name, language));
        QCOMPARE(b->accessibleName(), uiText(name, language));
    }
    QCOMPARE(f.button("save")->text(), uiText("save", language));
    for (QAction* a : w.findChild<QMenu*>(QStringLiteral("toolsMenu"))->actions())
        QCOMPARE(a->text(), uiText(a->objectName(), language) + QStringLiteral("..."));
    QCOMPARE(w.dimensionLabels[3]->text(), workbenchText(4, language));
    QCOMPARE(w.tabs->tabText(2), uiText("catalog", language));

    if (language == LanguageEnglish)
        return;
    const QSet<QString> same = sameAsEnglish(language);
    const TextMap translated = windowTexts(w);
    QStringList leftovers;
    for (const auto& [key, text] : translated) {
        const auto it = english.find(key);
        if (it != english.end() && it->second == text && !same.contains(text))
            leftovers << text;
    }
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QStringLiteral(" | "))));
    QVERIFY(translated.size() >= english.size());
}

void LanguageTest::switchAddsNoModifiedMark() {
    WorkbenchFixture f;
    Workbench& w = f.window();
    w.languageCombo->setCurrentIndex(LanguageSpanish);
    QCOMPARE(w.modified, false);
    QCOMPARE(w.windowTitle(), QStringLiteral("HELIVANE — HELIVANE " HELIVANE_VERSION));
    w.retranslate();
    QCOMPARE(w.modified, false);
    QCOMPARE(w.resultsTable->currentRow(), 0);
}

void LanguageTest::lastLanguageIsBackAfterARestart() {
    WorkbenchFixture f;
    f.window().languageCombo->setCurrentIndex(LanguageGerman);
    f.restart();
    Workbench& w = f.window();
    QCOMPARE(w.languageIndex, int(LanguageGerman));
    QCOMPARE(w.languageCombo->currentIndex(), int(LanguageGerman));
    QCOMPARE(w.dimensionLabels[0]->text(), workbenchText(1, LanguageGerman));
    QCOMPARE(w.dimensionSpins[0]->text(), QStringLiteral("25,0000"));
    QCOMPARE(w.modified, false);
    QCOMPARE(QSettings().value(QStringLiteral("workbench/language")).toInt(), 3);
    QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), QStringLiteral("de"));
}

// Whatever face the system prefers for Han (a Japanese one under most
// non-Chinese locales), the Chinese window draws the simplified forms.
void LanguageTest::chineseIsDrawnInTheSimplifiedFace() {
    const QFont simplified(QStringLiteral("Noto Sans CJK SC"));
    const QFont japanese(QStringLiteral("Noto Sans CJK JP"));
    if (QFontInfo(simplified).family() != simplified.family() ||
        QFontInfo(japanese).family() != japanese.family())
        QSKIP("needs the Noto CJK faces");
    QVERIFY(drawnHan(simplified) != drawnHan(japanese));

    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    w.languageCombo->setCurrentIndex(LanguageChinese);
    for (QWidget* widget :
         {static_cast<QWidget*>(w.summaryLabel), static_cast<QWidget*>(w.dimensionLabels[0]),
          static_cast<QWidget*>(w.modeCombo), static_cast<QWidget*>(w.tabs),
          static_cast<QWidget*>(w.drawingView)}) {
        widget->ensurePolished();
        QVERIFY2(drawnHan(widget->font()) == drawnHan(simplified),
                 qPrintable(widget->font().families().join(QLatin1Char(','))));
    }
    // Back in another language the program's own face stands alone again.
    w.languageCombo->setCurrentIndex(LanguageGerman);
    w.summaryLabel->ensurePolished();
    QCOMPARE(w.summaryLabel->font().families(), QStringList{programFontFamily()});
}

// The window names the face its own face is drawn with, so that no font
// request goes through the system's substitution, and draws the same.
void LanguageTest::windowNamesTheFaceTheProgramFaceIsDrawnWith() {
    const QString drawn = QFontInfo(QFont(QStringLiteral("Segoe UI"))).family();
    QCOMPARE(programFontFamily(), drawn);
    QCOMPARE(QFontInfo(QFont(drawn)).family(), drawn);

    WorkbenchFixture f;
    Workbench& w = f.window();
    w.show();
    for (int language : {int(LanguageItalian), int(LanguageChinese)}) {
        w.languageCombo->setCurrentIndex(language);
        w.summaryLabel->ensurePolished();
        QVERIFY(!w.styleSheet().contains(QStringLiteral("Segoe UI")) ||
                drawn == QStringLiteral("Segoe UI"));
        QCOMPARE(w.summaryLabel->font().families().front(), drawn);
        QCOMPARE(QFontInfo(w.summaryLabel->font()).family(), drawn);
    }
}

// The default font names the program's face only where the system already
// draws it with that face: its size and its glyphs stay, and a default drawn
// with another face (a monospaced one here) is left as it is.
void LanguageTest::defaultFontTakesTheProgramFaceOnlyWhereItIsDrawnWithIt() {
    const QFont saved = QGuiApplication::font();
    const QString program = programFontFamily();
    const QString other = QFontInfo(QFont(QStringLiteral("Monospace"))).family();
    QVERIFY(other != program);
    for (const QString& family : {QStringLiteral("Segoe UI"), program, other}) {
        QFont start = saved;
        start.setFamilies({family});
        start.setPointSize(9);
        QGuiApplication::setFont(start);
        const QString drawnBefore = QFontInfo(QGuiApplication::font()).family();
        useProgramFontByDefault();
        const QFont now = QGuiApplication::font();
        QCOMPARE(now.families(), QStringList{drawnBefore == program ? program : family});
        QCOMPARE(now.pointSize(), 9);
        QCOMPARE(QFontInfo(now).family(), drawnBefore);
    }
    QGuiApplication::setFont(saved);
}

std::unique_ptr<QObject> makeLanguageTest() {
    return std::make_unique<LanguageTest>();
}

#include "LanguageTest.moc"
