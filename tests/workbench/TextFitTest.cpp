// Every text of the input form fits its box in every language on a 1280 x 800
// window: the pickers' own entries, the labels, and the summary, whose
// phrases ("345 spires au total", "0,9732 Ω") are never torn apart.
#include "TestClasses.h"
#include "WorkbenchFixture.h"
#include "support/LineBreakCheck.h"
#include "workbench/WorkbenchTestAccess.h"

#include "coil/WireCatalog.h"
#include "i18n/Languages.h"
#include "i18n/LineBreaks.h"
#include "i18n/TextTables.h"
#include "session/CoilSession.h"
#include "tools/NumberSpinBox.h"
#include "tools/ToolsPanel.h"
#include "uikit/PhraseLabel.h"
#include "workbench/FrequencyField.h"
#include "workbench/FrequencyTab.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValueAxis>
#include <QtCharts/QChart>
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

// The lines a word-wrapped label shows its text in, as it lays them out.
QStringList wrappedLines(const QLabel* label) {
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const double width = label->contentsRect().width() - 2 * label->margin();
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

void languageRows() {
    QTest::addColumn<int>("language");
    const QStringList names = nativeLanguageNames();
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        QTest::newRow(names[i].toUtf8().constData()) << i;
}

// The window at 1280 x 800 in a language.
Workbench& shownIn(WorkbenchFixture& f, int language) {
    Workbench& w = f.window();
    w.resize(1280, 800);
    w.show();
    w.languageCombo->setCurrentIndex(language);
    return w;
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void formTextsFitTheirBoxes_data() { languageRows(); }

    void formTextsFitTheirBoxes() {
        QFETCH(int, language);
        WorkbenchFixture f;
        Workbench& w = shownIn(f, language);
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
        QComboBox* frequencyUnit = WorkbenchTestAccess(w).analysisField()->unitPicker();
        const QStringList units{QStringLiteral("Hz"), QStringLiteral("kHz"), QStringLiteral("MHz")};
        for (auto [combo, entries] : {std::pair{w.modeCombo, modes}, std::pair{w.wireCombo, wires},
                                      std::pair{frequencyUnit, units}}) {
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
        for (const char* name : {"label_title", "label_mode", "label_wire", "label_notes",
                                 "geometryTitle", "label_analysisFrequency"})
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

    void frequencyTabShowsEveryValueWhole_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<double>("megahertz");
        QTest::addColumn<int>("singleTurns");          // 0: the multilayer table
        QTest::addColumn<QList<double>>("dimensions"); // D, H, B, copper, insulated
        const QStringList names = nativeLanguageNames();
        for (int i = 0; i < LANGUAGE_COUNT; ++i) {
            // Some rows below their self-resonance, and all of them past it under
            // captions that name a longer frequency.
            QTest::newRow(qPrintable(names[i] + QStringLiteral(" 2 MHz")))
                << i << 2.0 << 0 << QList<double>();
            QTest::newRow(qPrintable(names[i] + QStringLiteral(" 100 MHz")))
                << i << 100.0 << 0 << QList<double>();
            // A single turn has no self-resonance: its cells are refused.
            QTest::newRow(qPrintable(names[i] + QStringLiteral(" one turn")))
                << i << 2.0 << 1 << QList<double>();
        }
        // A single layer of a million turns: a turn count of seven digits, and
        // a Q far below 1 on the chart's axis.
        for (int i : {1, 3, 6})
            QTest::newRow(qPrintable(names[i] + QStringLiteral(" 1000000 turns")))
                << i << 2.0 << 1000000 << QList<double>{25, 10000, 0.1, 0.01, 0.01};
    }

    // At 1280 x 800 every caption and value of the Frequency tab has the room
    // to show whole, the curve buttons their texts, and the metrics line fits.
    void frequencyTabShowsEveryValueWhole() {
        QFETCH(int, language);
        QFETCH(double, megahertz);
        QFETCH(int, singleTurns);
        const bool oneTurn = singleTurns == 1;
        QFETCH(QList<double>, dimensions);
        WorkbenchFixture f;
        Workbench& w = shownIn(f, language);
        for (int i = 0; i < dimensions.size(); ++i)
            w.dimensionSpins[i]->setValue(dimensions[i]);
        if (singleTurns > 0) {
            w.modeCombo->setCurrentIndex(1);
            w.turnsSpin->setValue(singleTurns);
            QCOMPARE(w.turnsSpin->value(), singleTurns);
        }
        WorkbenchTestAccess(w).analysisField()->numberField()->setValue(megahertz);
        w.tabs->setCurrentWidget(WorkbenchTestAccess(w).frequencyPage());
        w.session().finishFrequency();
        WorkbenchTestAccess(w).frequencyTab()->refreshNow();
        QApplication::processEvents();
        w.layout()->activate();
        QApplication::processEvents();

        QTableView* table = WorkbenchTestAccess(w).frequencyTab()->tableView();
        QAbstractItemModel* model = table->model();
        QHeaderView* header = table->horizontalHeader();
        constexpr double CELL_PADDING = 6.0;
        bool past = false;
        bool refused = false;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(QFontMetricsF(header->font()).horizontalAdvance(caption) + CELL_PADDING <=
                         header->sectionSize(c),
                     qPrintable(caption));
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString cell = model->data(model->index(r, c), Qt::DisplayRole).toString();
                QVERIFY2(!cell.isEmpty(), qPrintable(QStringLiteral("row %1 not computed").arg(r)));
                past = past || cell == uiText("pastResonance", language);
                if (cell == uiText("refusedCell", language)) {
                    refused = true;
                    // The reason itself, whole, where the pointer rests.
                    const QString reason =
                        model->data(model->index(r, c), Qt::ToolTipRole).toString();
                    QVERIFY2(reason != cell && !reason.isEmpty(), qPrintable(reason));
                }
                QVERIFY2(textWidth(table, cell) + CELL_PADDING <= header->sectionSize(c),
                         qPrintable(cell));
            }
        }
        QVERIFY(oneTurn ? refused : past);
        const QLabel* metrics = w.heroMetricsLabel;
        if (oneTurn) {
            // Read without hovering: the tab's status line, the summary and the
            // metrics line say why.
            const QString reason = uiText("refusalTwoTurns", language);
            auto* status = WorkbenchTestAccess(w).frequencyTab()->findChild<QLabel*>(
                QStringLiteral("frequencyStatus"));
            QVERIFY(status && status->isVisible());
            QVERIFY2(status->text().contains(reason), qPrintable(status->text()));
            QTRY_VERIFY(metrics->text().contains(reason));
            QString summary = w.summaryLabel->text();
            summary.replace(QChar(0x00A0), QLatin1Char(' '));
            QVERIFY2(summary.contains(reason), qPrintable(summary));
            // The empty chart's title says it as well, in lines the chart holds whole.
            const QChart* chart = WorkbenchTestAccess(w).frequencyTab()->frequencyChart().chart();
            const QStringList lines = chart->title().split(QStringLiteral("<br>"));
            QVERIFY2(lines.join(QLatin1Char(' ')).contains(reason), qPrintable(chart->title()));
            const QFontMetricsF titleMetrics(chart->titleFont());
            const qreal room =
                chart->size().width() - chart->margins().left() - chart->margins().right();
            for (const QString& line : lines)
                QVERIFY2(titleMetrics.horizontalAdvance(line) <= room, qPrintable(line));
        } else {
            // Every tick of the Q axis reads as a number of its own.
            const QChart* chart = WorkbenchTestAccess(w).frequencyTab()->frequencyChart().chart();
            auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).constLast());
            QVERIFY(axis);
            QStringList ticks;
            for (int t = 0; t < axis->tickCount(); ++t)
                ticks << QString::asprintf(axis->labelFormat().toLatin1().constData(),
                                           axis->min() + t * (axis->max() - axis->min()) /
                                                             (axis->tickCount() - 1));
            QCOMPARE(QSet<QString>(ticks.begin(), ticks.end()).size(), ticks.size());
            // The metrics line follows the arriving values within a tenth of a second.
            QTRY_VERIFY(metrics->text().contains(QStringLiteral("SRF ")));
        }
        // Every column in view, none behind a scroll bar.
        QVERIFY(!table->horizontalScrollBar()->isVisible());
        for (const char* name : {"frequencyLosses", "frequencyImpedance"}) {
            auto* b =
                WorkbenchTestAccess(w).frequencyTab()->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(b);
            QVERIFY2(textWidth(b, b->text()) <= b->contentsRect().width(), qPrintable(b->text()));
        }
        if (qEnvironmentVariableIsSet("HELIVANE_SHOT"))
            w.grab().save(qEnvironmentVariable("HELIVANE_SHOT") + QString::number(language) +
                          ".png");

        const auto* shownMetrics = qobject_cast<const PhraseLabel*>(metrics);
        QVERIFY(shownMetrics);
        for (const QString& line : shownMetrics->shownLines())
            QVERIFY2(textWidth(metrics, line) <= metrics->contentsRect().width(), qPrintable(line));
    }

    void wrapPhrasesBreaksWhereAllowed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf"); // the text whose width is the line's
        QTest::addColumn<QStringList>("expected");
        const QString selected =
            keepPhrasesWhole(QStringLiteral("Selected: 92 turns · 1.5 µH · 3 m"));
        QTest::newRow("all on one line")
            << selected << QStringLiteral("Selected: 92 turns · 1.5 µH · 3 m")
            << QStringList{selected};
        QTest::newRow("between phrases")
            << selected << QStringLiteral("Selected: 92 turns · 1.5 µH ·")
            << QStringList{keepPhrasesWhole(QStringLiteral("Selected: 92 turns · 1.5 µH ·")),
                           QStringLiteral("3\u00A0m")};
        QTest::newRow("inside a long phrase, never before its unit")
            << keepPhrasesWhole(QStringLiteral("Estimated maximum: 2,911,616,211.2988 mH · 5 Ω"))
            << QStringLiteral("Estimated maximum: 2,911")
            << QStringList{keepPhrasesWhole(QStringLiteral("Estimated maximum:")),
                           keepPhrasesWhole(QStringLiteral("2,911,616,211.2988 mH ·")),
                           QStringLiteral("5\u00A0Ω")};
        QTest::newRow("no line starts with a colon")
            << keepPhrasesWhole(QStringLiteral("Maximum estimé : 611 098,2434 mH"))
            << QStringLiteral("Maximum estimé")
            << QStringList{QStringLiteral("Maximum"), keepPhrasesWhole(QStringLiteral("estimé :")),
                           keepPhrasesWhole(QStringLiteral("611 098,2434 mH"))};
        QTest::newRow("no room at all")
            << keepPhrasesWhole(QStringLiteral("Selected: 92 turns · 3 m")) << QString()
            << QStringList{QStringLiteral("Selected:"),
                           keepPhrasesWhole(QStringLiteral("92 turns ·")),
                           keepPhrasesWhole(QStringLiteral("3 m"))};
        QTest::newRow("paragraphs stay")
            << QStringLiteral("a\n\nb") << QStringLiteral("a")
            << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
    }

    void wrapPhrasesBreaksWhereAllowed() {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(QStringList, expected);
        const QFont font(QStringLiteral("DejaVu Sans"), 10);
        const qreal width =
            widthOf.isEmpty() ? -20 : QFontMetricsF(font).horizontalAdvance(widthOf) + 1;
        QCOMPARE(wrapPhrases(text, font, width), expected);
    }

    void longSummaryWrapsAndTheFormNeverScrollsSideways_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<double>>("dimensions");
        const QStringList names = nativeLanguageNames();
        // D, H, B, copper, insulated. 10,000 layers: "Estimated maximum:
        // 2,911,616,211.2988 mH ·" is wider than the card.
        const QList<double> defaults{25, 25, 16, 1, 1.06};
        const QList<double> large{10, 25, 1290, 0.1, 0.129};
        // 10,000,000 turns: the figures under the model outgrow its card.
        const QList<double> largest{25, 100, 1000, 0.1, 0.1};
        // Beyond the 10,000-layer limit: no rows, the reason under the
        // invalid-geometry text.
        const QList<double> beyond{10, 25, 10000, 0.1, 0.129};
        for (int i = 0; i < LANGUAGE_COUNT; ++i) {
            const QByteArray name = names[i].toUtf8();
            QTest::newRow(name + " default coil") << i << defaults;
            QTest::newRow(name + " 10000 layers") << i << large;
            QTest::newRow(name + " 10000000 turns") << i << largest;
            QTest::newRow(name + " beyond the layer limit") << i << beyond;
        }
    }

    // The summary wraps between its phrases; a phrase wider than the line
    // wraps inside it, never between a number and its unit; the form keeps
    // its width, so the fields' arrows and the notes stay whole.
    void longSummaryWrapsAndTheFormNeverScrollsSideways() {
        QFETCH(int, language);
        QFETCH(QList<double>, dimensions);
        WorkbenchFixture f;
        Workbench& w = shownIn(f, language);
        for (int i = 0; i < dimensions.size(); ++i)
            w.dimensionSpins[i]->setValue(dimensions[i]);
        QApplication::processEvents();
        w.layout()->activate();
        QApplication::processEvents();
        QCOMPARE(w.results.empty(), dimensions[2] > 5000);
        // HELIVANE_KEEP_SHOTS=folder keeps pictures of the window, to look at them.
        const QString shots = qEnvironmentVariable("HELIVANE_KEEP_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(QStringLiteral("%1/summary-%2-%3.png")
                              .arg(shots, languageCode(language), QTest::currentDataTag()));

        auto* scroll =
            w.findChild<QWidget*>(QStringLiteral("settingsCard"))->findChild<QScrollArea*>();
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QWidget* viewport = scroll->viewport();
        QList<QWidget*> whole(w.dimensionSpins.begin(), w.dimensionSpins.end());
        whole << w.notesEdit << w.summaryLabel << w.titleEdit;
        for (QWidget* widget : whole) {
            const QRect box(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
            QVERIFY2(viewport->rect().contains(box) || box.bottom() > viewport->height(),
                     qPrintable(widget->objectName()));
            QVERIFY2(box.right() < viewport->width(), qPrintable(widget->objectName()));
        }

        // Nor do the figures under the model widen the window past the screen,
        // with the accurate inductance beside them.
        if (!w.results.empty())
            QTRY_VERIFY_WITH_TIMEOUT(w.heroMetricsLabel->text().contains(QStringLiteral("Wheeler")),
                                     60000);
        QApplication::processEvents();
        // (they need no more room than their widest figure: the window's least
        // width is the form's and the table's, whatever the numbers).
        const int least = w.heroMetricsLabel->minimumSizeHint().width();
        QVERIFY2(least < 300, qPrintable(QString::number(least)));
        QCOMPARE(w.width(), 1280);
        auto* hero = qobject_cast<PhraseLabel*>(w.heroMetricsLabel);
        QVERIFY(hero);
        for (const QString& line : hero->shownLines())
            QVERIFY2(textWidth(hero, line) <= hero->contentsRect().width(), qPrintable(line));

        auto* summary = qobject_cast<PhraseLabel*>(w.summaryLabel);
        QVERIFY(summary);
        QVERIFY(summary->height() >= summary->heightForWidth(summary->width()));
        const QStringList lines = summary->shownLines();
        const double room = summary->contentsRect().width() - 2 * summary->margin();
        static const QRegularExpression startsWithPunctuation(QStringLiteral("^[·:;!?%)）：]"));
        for (const QString& line : lines) {
            QVERIFY2(textWidth(summary, line) <= room, qPrintable(line));
            QVERIFY2(!startsWithPunctuation.match(line).hasMatch(), qPrintable(line));
            QVERIFY2(!endsInNumber(line), qPrintable(line));
        }
        // A phrase that fits a line is on one line, with the dot that follows it.
        const QString shown = lines.join(QLatin1Char('\n'));
        static const QRegularExpression afterDot(QStringLiteral("(?<=\\x{00A0}·) "));
        for (const QString& paragraph : summary->text().split(QLatin1Char('\n'))) {
            for (const QString& phrase : paragraph.split(afterDot)) {
                if (textWidth(summary, phrase) <= room)
                    QVERIFY2(shown.contains(phrase), qPrintable(phrase));
            }
        }
    }

    // The summary's hints are kept between a layout's many questions; a new
    // text, font or margin gives new ones, the old text its old ones again.
    void phraseLabelHintsFollowTextFontAndMargin() {
        PhraseLabel label;
        const QString shortText = QStringLiteral("20 turns\u00A0·");
        const QString longText =
            QStringLiteral("345 turns total\u00A0· 0.9732 \u03A9\u00A0· 12.5 m of wire\u00A0· "
                           "4 layers\u00A0· 1.2345 mH");
        label.setText(shortText);
        const int shortHeight = label.heightForWidth(120);
        const int shortLeast = label.minimumSizeHint().width();
        label.setText(longText);
        QVERIFY(label.heightForWidth(120) > shortHeight);
        QVERIFY(label.minimumSizeHint().width() > shortLeast);
        const int longHeight = label.heightForWidth(120);
        const QFont original = label.font();
        QFont larger = original;
        larger.setPixelSize(2 * QFontInfo(label.font()).pixelSize());
        label.setFont(larger);
        QVERIFY(label.heightForWidth(120) > longHeight);
        label.setFont(original);
        label.setMargin(10);
        QCOMPARE(label.heightForWidth(140), longHeight + 20);
        label.setMargin(0);
        label.setText(shortText);
        QCOMPARE(label.heightForWidth(120), shortHeight);
        QCOMPARE(label.minimumSizeHint().width(), shortLeast);
    }

    void everyTextBreaksCleanly_data() { languageRows(); }

    // No line starts with closing punctuation ("%）") and no number parts from
    // its unit ("8,96 | g/cm³"), at any width: over every text of the tables
    // as running text, and over every wrapping label of the window and its tools.
    void everyTextBreaksCleanly() {
        QFETCH(int, language);
        QStringList texts;
        for (const QString& id : uiTextIds())
            texts << uiText(id, language);
        for (int n = 0; n < WORKBENCH_TEXT_COUNT; ++n)
            texts << workbenchText(n, language);
        // Placeholders as the numbers they stand for.
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        for (QString text : texts) {
            text.replace(placeholder, QStringLiteral("12.5"));
            const QString shown = runningText(text);
            QCOMPARE(plainSpaces(shown), text);
            const QStringList bad = badLineBreaks(shown);
            QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral(" / "))));
        }

        WorkbenchFixture f;
        Workbench& w = shownIn(f, language);
        QList<QLabel*> labels = w.findChildren<QLabel*>();
        for (int tool = 0; tool < 3; ++tool)
            labels << w.toolsPanel->toolWindow(tool)->findChildren<QLabel*>();
        for (QLabel* label : labels) {
            if (!label->wordWrap() || Qt::mightBeRichText(label->text()))
                continue;
            // A phrase label breaks its lines itself: look at them at every width.
            if (qobject_cast<PhraseLabel*>(label)) {
                for (int width = 1; width <= 1200; width += 7) {
                    const QStringList lines = wrapPhrases(label->text(), label->font(), width);
                    for (qsizetype i = 0; i < lines.size(); ++i)
                        QVERIFY2((i + 1 == lines.size() || !endsInNumber(lines[i])) &&
                                     !startsWithClosing(lines[i]),
                                 qPrintable(label->objectName() + QStringLiteral(": ") +
                                            lines.join(QLatin1Char('|'))));
                }
                continue;
            }
            const QStringList bad = badLineBreaks(label->text());
            QVERIFY2(bad.isEmpty(), qPrintable(label->objectName() + QStringLiteral(": ") +
                                               bad.join(QStringLiteral(" / "))));
        }
    }

    void toolLinesKeepNumbersWithUnits_data() { languageRows(); }

    // A line of a tool window never ends in a number: not where it wraps at
    // the window's own size, nor anywhere the text would let it wrap.
    void toolLinesKeepNumbersWithUnits() {
        QFETCH(int, language);
        WorkbenchFixture f;
        Workbench& w = shownIn(f, language);
        for (int tool = 0; tool < 3; ++tool)
            w.toolsPanel->showTool(tool);
        QApplication::processEvents();

        // The defaults, and long figures with a turns target beyond reach.
        coil::ToolSettings wide;
        wide.targetMicrohenry = 987654.321;
        wide.useSelectedL = false;
        wide.useSelectedR = false;
        wide.manualMicrohenry = 123456.789;
        wide.capacitancePf = 98765.4321;
        wide.frequencyKhz = 1.23456;
        wide.minimumCapPf = 12.3456;
        wide.maximumCapPf = 98765.4321;
        wide.additionalCapPf = 12.3456;
        wide.reactanceHz = 123456.789;
        wide.currentMa = 98765.4321;
        wide.manualOhms = 1234.56789;
        for (coil::ToolSettings settings : {coil::ToolSettings{}, wide}) {
            for (int mode = 0; mode < 3; ++mode) {
                settings.lcMode = mode;
                w.toolsPanel->applyToolSettings(settings);
                for (int tool = 0; tool < 3; ++tool) {
                    QDialog* window = w.toolsPanel->toolWindow(tool);
                    QCOMPARE(window->width(), 680);
                    window->layout()->activate();
                    for (QLabel* label : window->findChildren<QLabel*>()) {
                        if (!label->isVisible() || !label->wordWrap())
                            continue;
                        const QStringList torn = badLineBreaks(label->text());
                        QVERIFY2(torn.isEmpty(), qPrintable(torn.join(QStringLiteral(" / "))));
                        const QStringList lines = wrappedLines(label);
                        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                            QVERIFY2(!endsInNumber(lines[i]),
                                     qPrintable(lines[i] + QLatin1Char('|') + lines[i + 1]));
                    }
                }
            }
        }
    }
};

std::unique_ptr<QObject> makeTextFitTest() {
    return std::make_unique<TextFitTest>();
}

#include "TextFitTest.moc"
