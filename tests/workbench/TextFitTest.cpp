// Every text of the input form fits its box in every language on a 1280 x 800
// window: the pickers' own entries, the labels, and the summary, whose
// phrases ("345 spires au total", "0,9732 Ω") are never torn apart.
#include "TestClasses.h"
#include "WorkbenchFixture.h"

#include "coil/WireCatalog.h"
#include "i18n/Languages.h"
#include "i18n/TextTables.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

namespace {

// Room for an entry's text inside a picker, as the style lays it out.
int entryRoom(QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
        .width();
}

double textWidth(const QWidget* widget, const QString& text) {
    return QFontMetricsF(widget->font()).horizontalAdvance(text);
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void formTextsFitTheirBoxes_data() {
        QTest::addColumn<int>("language");
        const QStringList names = nativeLanguageNames();
        for (int i = 0; i < LANGUAGE_COUNT; ++i)
            QTest::newRow(names[i].toUtf8().constData()) << i;
    }

    void formTextsFitTheirBoxes() {
        QFETCH(int, language);
        WorkbenchFixture f;
        Workbench& w = f.window();
        w.resize(1280, 800);
        w.show();
        w.languageCombo->setCurrentIndex(language);
        // A thicker copper wire: the note on the adjusted insulated diameter shows.
        w.dimensionSpins[3]->setValue(1.5);
        QVERIFY(w.adjustedNoteLabel->isVisible());
        QApplication::processEvents();
        w.layout()->activate();

        // The pickers' own entries and the default catalogue's wire names.
        QStringList modes{w.modeCombo->itemText(0), w.modeCombo->itemText(1)};
        QStringList wires{w.wireCombo->itemText(0)};
        for (const coil::WireSpec& wire : coil::defaultWireCatalog())
            wires << wire.name;
        for (auto [combo, entries] :
             {std::pair{w.modeCombo, modes}, std::pair{w.wireCombo, wires}}) {
            const int room = entryRoom(combo);
            for (const QString& entry : entries)
                QVERIFY2(textWidth(combo, entry) <= room,
                         qPrintable(QStringLiteral("\"%1\": %2 > %3")
                                        .arg(entry)
                                        .arg(textWidth(combo, entry))
                                        .arg(room)));
        }

        // Labels: one line within their width, or wrapped within their height.
        QList<QLabel*> labels(w.dimensionLabels.begin(), w.dimensionLabels.end());
        labels << w.turnsLabel << w.adjustedNoteLabel;
        for (const char* name :
             {"label_title", "label_mode", "label_wire", "label_notes", "geometryTitle"})
            labels << w.findChild<QLabel*>(QLatin1String(name));
        for (QLabel* label : labels) {
            QVERIFY(label);
            const QRect box = label->contentsRect();
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(label->text()));
            else
                QVERIFY2(textWidth(label, label->text()) <= box.width(), qPrintable(label->text()));
        }

        // A number keeps its unit in running text ("1,5600 mm").
        static const QRegularExpression spaceAfterDigit(QStringLiteral("\\d "));
        QVERIFY2(!spaceAfterDigit.match(w.adjustedNoteLabel->text()).hasMatch(),
                 qPrintable(w.adjustedNoteLabel->text()));

        // The summary breaks only between its phrases, and each phrase fits a line.
        const QString summary = w.summaryLabel->text();
        const double summaryWidth = w.summaryLabel->contentsRect().width();
        for (const QString& line : summary.split(QLatin1Char('\n'))) {
            for (const QString& phrase : line.split(QStringLiteral("· "))) {
                QVERIFY2(!phrase.trimmed().contains(QLatin1Char(' ')), qPrintable(phrase));
                QVERIFY2(textWidth(w.summaryLabel, phrase) <= summaryWidth, qPrintable(phrase));
            }
        }
    }
};

std::unique_ptr<QObject> makeTextFitTest() {
    return std::make_unique<TextFitTest>();
}

#include "TextFitTest.moc"
