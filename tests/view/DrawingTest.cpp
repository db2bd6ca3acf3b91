#include "DrawingTest.h"

#include "RecordingPaintDevice.h"
#include "ViewTestScenes.h"
#include "view/CoilView.h"
#include "view/DimensionDrawingPainter.h"
#include "view/ViewNumbers.h"

#include "i18n/Languages.h"
#include "i18n/LineBreaks.h"
#include "i18n/TextTables.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

QImage renderDrawing(const CoilViewState& s) {
    CoilView view(false);
    view.resize(s.size);
    view.setCoil(s.geometry, s.row, s.singleLayer);
    view.setTexts(s.hint, s.simplifiedSuffix);
    return view.grab().toImage();
}

std::unique_ptr<RecordingPaintDevice> recordDrawing(const CoilViewState& s) {
    auto device = std::make_unique<RecordingPaintDevice>(s.size.width(), s.size.height());
    QPainter painter(device.get());
    painter.setRenderHint(QPainter::Antialiasing, true);
    DimensionDrawingPainter(s).paint(painter);
    return device;
}

bool near(double a, double b, double tolerance = 1e-9) {
    return std::abs(a - b) <= tolerance;
}

#define QCOMPARE_NEAR(actual, expected, tolerance)                                                 \
    QVERIFY2(near((actual), (expected), (tolerance)),                                              \
             qPrintable(QStringLiteral("%1 = %2, expected %3")                                     \
                            .arg(QLatin1String(#actual))                                           \
                            .arg((actual), 0, 'g', 10)                                             \
                            .arg((expected), 0, 'g', 10)))

const RecordedRect* rectWithBrush(const RecordingPaintDevice& d, const char* colour, int nth = 0) {
    for (const RecordedRect& r : d.record().rects)
        if (r.brush.style() != Qt::NoBrush && r.brush.color() == QColor(colour) && nth-- == 0)
            return &r;
    return nullptr;
}

const RecordedRect* rectWithPen(const RecordingPaintDevice& d, const char* colour) {
    for (const RecordedRect& r : d.record().rects)
        if (r.pen.color() == QColor(colour))
            return &r;
    return nullptr;
}

// Runs of pixels along a row that are clearly darker than the winding fill.
int darkRuns(const QImage& image, int y, int fromX, int toX) {
    int runs = 0;
    bool inRun = false;
    for (int x = fromX; x <= toX; ++x) {
        const bool dark = qRed(image.pixel(x, y)) < 0xc7 - 12;
        runs += dark && !inRun ? 1 : 0;
        inRun = dark;
    }
    return runs;
}

struct DefaultLocale {
    QLocale saved;
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved); }
};

} // namespace

void DrawingTest::reportCoilLayout() {
    const DimensionLayout d = DimensionDrawingPainter(scenes::reportCoil(720, 360)).layout();
    QCOMPARE_NEAR(d.envelopeDiameterMm, 57.0, 1e-12);
    QCOMPARE_NEAR(d.outerDiameterMm, 31.36, 1e-12);
    QCOMPARE_NEAR(d.scale, 215.0 / 57.0, 1e-12);
    QCOMPARE_NEAR(d.left, 217.85, 0.005);
    QCOMPARE_NEAR(d.axisY, 180.0, 0.0);
    QCOMPARE(d.turnsDrawn, 23);
    QCOMPARE_NEAR(d.windingLength, 91.96, 0.005);
    QCOMPARE_NEAR(d.windingThickness, 11.99, 0.005);
    QCOMPARE_NEAR(d.windingLeft, 219.02, 0.005);
    QVERIFY(d.separators);
}

void DrawingTest::reportCoilRecorded() {
    CoilViewState s = scenes::reportCoil(720, 360);
    s.hint = QStringLiteral("dimensions in mm");
    const auto device = recordDrawing(s);
    const double sc = 215.0 / 57.0;
    const double x0 = (530.0 - 25.0 * sc) / 2.0, xr = x0 + 25.0 * sc;

    const RecordedRect* envelope = rectWithPen(*device, "#a5b8c3");
    QVERIFY(envelope);
    QCOMPARE(envelope->pen.style(), Qt::DashLine);
    QCOMPARE(envelope->brush.style(), Qt::NoBrush);
    QCOMPARE_NEAR(envelope->rect.top(), 72.5, 1e-9);
    QCOMPARE_NEAR(envelope->rect.bottom(), 287.5, 1e-9);
    QCOMPARE_NEAR(envelope->rect.left(), x0, 1e-9);
    QCOMPARE_NEAR(envelope->rect.right(), xr, 1e-9);

    const RecordedRect* former = rectWithBrush(*device, "#d5e3ea");
    QVERIFY(former);
    QCOMPARE(former->pen.color(), QColor("#6b8999"));
    QCOMPARE_NEAR(former->rect.left(), x0 - 12.0, 1e-9);
    QCOMPARE_NEAR(former->rect.width(), 25.0 * sc + 24.0, 1e-9);
    QCOMPARE_NEAR(former->rect.height(), 25.0 * sc, 1e-9);

    const RecordedRect* upper = rectWithBrush(*device, "#c78347", 0);
    const RecordedRect* lower = rectWithBrush(*device, "#c78347", 1);
    QVERIFY(upper && lower);
    QCOMPARE(upper->pen.color(), QColor("#995d31"));
    QCOMPARE_NEAR(upper->rect.bottom(), 180.0 - 12.5 * sc, 1e-9);
    QCOMPARE_NEAR(lower->rect.top(), 180.0 + 12.5 * sc, 1e-9);
    QCOMPARE_NEAR(upper->rect.height(), 3 * 1.06 * sc, 1e-9);
    QCOMPARE_NEAR(upper->rect.center().x(), (x0 + xr) / 2.0, 1e-9);
    QCOMPARE(device->linesWithColour(QColor("#995d31")).size(), std::size_t(44));

    const auto axis = device->linesWithColour(QColor("#88a8b8"));
    QCOMPARE(axis.size(), std::size_t(1));
    QCOMPARE(axis[0].pen.style(), Qt::DashLine);
    QCOMPARE_NEAR(axis[0].line.x1(), x0 - 25.0, 1e-9);
    QCOMPARE_NEAR(axis[0].line.x2(), xr + 30.0, 1e-9);
    QCOMPARE_NEAR(axis[0].line.y1(), 180.0, 0.0);

    // Every dimension is a line and two 10 px ticks.
    const auto dims = device->linesWithColour(QColor("#37657a"));
    QCOMPARE(dims.size(), std::size_t(12));
    for (const RecordedLine& l : dims) {
        QCOMPARE(l.pen.widthF(), 1.0);
        QCOMPARE(l.pen.capStyle(), Qt::SquareCap);
        QCOMPARE(l.pen.joinStyle(), Qt::BevelJoin);
    }
    const QLineF h = dims[0].line, b = dims[3].line, d1 = dims[6].line, dext = dims[9].line;
    QCOMPARE(h, QLineF(x0, 317.5, xr, 317.5));
    QCOMPARE(dims[1].line, QLineF(x0, 312.5, x0, 322.5));
    QCOMPARE(b, QLineF(x0 - 22.0, 72.5, x0 - 22.0, 180.0 - 12.5 * sc));
    QCOMPARE(d1, QLineF(xr + 50.0, 180.0 - 12.5 * sc, xr + 50.0, 180.0 + 12.5 * sc));
    QCOMPARE_NEAR(dext.x1(), 437.15, 0.005);
    QCOMPARE_NEAR(dext.y1(), 120.86, 0.005);
    QCOMPARE_NEAR(dext.y2(), 239.14, 0.005);
    QCOMPARE(dims[10].line, QLineF(dext.x1() - 5.0, dext.y1(), dext.x1() + 5.0, dext.y1()));

    // Envelope, former, winding, separators, axis, then each dimension with
    // its label, then caption and hint.
    const QString dim = QStringLiteral("line #37657a"), dimLabel = QStringLiteral("text #37657a");
    QCOMPARE(device->orderRuns(), (QStringList{"rect #a5b8c3", "rect #d5e3ea", "rect #c78347",
                                               "line #995d31", "line #88a8b8", dim, dimLabel, dim,
                                               dimLabel, dim, dimLabel, dim, dimLabel}));
    const auto& texts = device->record().texts;
    QVERIFY(texts.size() >= 6);
    QCOMPARE(texts[texts.size() - 2].text,
             QStringLiteral("B = 16 mm  |  dCu = 1 mm  |  dIso = 1.06 mm"));
    QCOMPARE(texts.back().text, QStringLiteral("dimensions in mm"));

    const QString text = device->allText();
    for (const char* label : {"H = 25 mm", "B = 16 mm", "D1 = 25 mm", "Dext = 31.36 mm",
                              "B = 16 mm  |  dCu = 1 mm  |  dIso = 1.06 mm", "dimensions in mm"})
        QVERIFY2(text.contains(QLatin1String(label)), label);

    // Vertical labels read bottom-up, 4 to 24 px left of their line.
    for (const RecordedText& t : device->record().texts) {
        QCOMPARE(t.pen.color(), QColor("#37657a"));
        if (!t.text.startsWith(QLatin1String("Dext")))
            continue;
        QCOMPARE(t.transform.m12(), -1.0);
        QVERIFY(t.position.x() > dext.x1() - 24.0 && t.position.x() < dext.x1() - 4.0);
        QVERIFY(t.position.y() > 180.0 && t.position.y() < 239.14);
    }
}

void DrawingTest::reportCoilImage() {
    const QImage image = renderDrawing(scenes::reportCoil(720, 360));
    const double sc = 215.0 / 57.0;
    const int x0 = int(std::ceil((530.0 - 25.0 * sc) / 2.0)), xr = int(x0 + 25.0 * sc);

    // The dashed envelope runs along pixel row 72 with gaps, nothing above it.
    int dashPixels = 0;
    for (int x = x0 + 3; x < xr - 3; ++x) {
        dashPixels += scenes::sameColour(image.pixel(x, 72), "#a5b8c3", 8) ? 1 : 0;
        QVERIFY(scenes::sameColour(image.pixel(x, 71), "#f6fafc"));
    }
    QVERIFY2(dashPixels > (xr - x0) / 4 && dashPixels < (xr - x0) - 12,
             qPrintable(QString::number(dashPixels)));

    // Former band with its overhang; axis dashes across it.
    QVERIFY(scenes::sameColour(image.pixel(211, 160), "#d5e3ea"));
    QVERIFY(scenes::sameColour(image.pixel(300, 200), "#d5e3ea"));
    QVERIFY(scenes::sameColour(image.pixel(203, 150), "#f6fafc"));

    // Both copper blocks: two outlines and 22 separators across each.
    for (int y : {126, 233}) {
        QVERIFY(scenes::sameColour(image.pixel(221, y), "#c78347"));
        QCOMPARE(darkRuns(image, y, 216, 314), 24);
    }
    QVERIFY(scenes::sameColour(image.pixel(260, 118), "#f6fafc"));

    // H dimension on row 317, Dext dimension line at x 437.15 with its ticks.
    for (int x = x0 + 3; x < xr - 3; ++x)
        QVERIFY(scenes::sameColour(image.pixel(x, 317), "#37657a", 3));
    QVERIFY(qRed(image.pixel(437, 200)) < 0xc0);
    QVERIFY(qRed(image.pixel(440, 120)) < 0xc0);
    QVERIFY(qRed(image.pixel(440, 239)) < 0xc0);
    QVERIFY(scenes::sameColour(image.pixel(445, 200), "#f6fafc"));
}

void DrawingTest::separators_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::addColumn<int>("separatorLines");

    CoilViewState wide;
    wide.geometry = {10.0, 251.0, 2.0, 0.9, 1.0};
    wide.row = {1, 251, 0, 0, 0, 0};
    wide.size = QSize(1400, 360);
    QTest::newRow("251 turns, 4.6 px each") << wide << 0;
    CoilViewState wide250 = wide;
    wide250.geometry.lengthMm = 250.0;
    wide250.row.totalTurns = 250;
    QTest::newRow("250 turns") << wide250 << 2 * 249;

    CoilViewState exact;
    exact.geometry = {25.0, 100.0, 16.0, 0.9, 1.0};
    exact.row = {4, 400, 0, 0, 0, 0};
    exact.size = QSize(435, 700);
    QTest::newRow("exactly 2.0 px per turn") << exact << 0;
    exact.size = QSize(437, 700);
    QTest::newRow("2.02 px per turn") << exact << 2 * 99;

    QTest::newRow("one turn per layer") << scenes::turnsPerLayer(1, 3, 720, 360) << 0;
    QTest::newRow("single layer spreads over H")
        << scenes::withRow(scenes::reportCoil(720, 360), 1, 20, true) << 2 * 19;
    QTest::newRow("single layer, 300 turns")
        << scenes::withRow(scenes::reportCoil(720, 360), 1, 300, true) << 0;
}

void DrawingTest::separators() {
    QFETCH(CoilViewState, state);
    QFETCH(int, separatorLines);

    const auto device = recordDrawing(state);
    const auto lines = device->linesWithColour(QColor("#995d31"));
    QCOMPARE(int(lines.size()), separatorLines);
    // Turn i of the layer starts at xw + i * wlen / count, across both blocks.
    const DimensionLayout layout = DimensionDrawingPainter(state).layout();
    const double formerTop = layout.axisY - state.geometry.formerMm * layout.scale / 2.0;
    const double formerBottom = layout.axisY + state.geometry.formerMm * layout.scale / 2.0;
    const double g = layout.windingThickness;
    for (int i = 1; 2 * i <= separatorLines; ++i) {
        const double x = layout.windingLeft + i * layout.windingLength / layout.turnsDrawn;
        QCOMPARE(lines[2 * i - 2].line, QLineF(x, formerTop - g, x, formerTop));
        QCOMPARE(lines[2 * i - 1].line, QLineF(x, formerBottom, x, formerBottom + g));
        // Exactly, not within the fuzz of QCOMPARE.
        QVERIFY2(lines[2 * i - 2].line.x1() == x && lines[2 * i - 1].line.x1() == x,
                 qPrintable(QString::number(i)));
    }
    if (separatorLines == 0) {
        // Plain blocks on screen too: only the two outlines cross a row of a block.
        const QImage image = renderDrawing(state);
        const DimensionLayout d = DimensionDrawingPainter(state).layout();
        const int y =
            int(d.axisY - state.geometry.formerMm * d.scale / 2.0 - d.windingThickness / 2.0);
        QCOMPARE(
            darkRuns(image, y, int(d.windingLeft) - 3, int(d.windingLeft + d.windingLength) + 3),
            2);
    }
}

void DrawingTest::placement_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::addColumn<QString>("check");

    QTest::newRow("single layer fills H")
        << scenes::withRow(scenes::reportCoil(720, 360), 1, 5, true) << "fillsH";
    QTest::newRow("short layers are centred")
        << scenes::withRow(scenes::reportCoil(720, 360), 2, 20) << "centred";
    CoilViewState wideLow = scenes::reportCoil(2000, 300);
    QTest::newRow("wide and low") << wideLow << "wideLow";
    QTest::newRow("narrow") << scenes::reportCoil(300, 800) << "narrow";
    CoilViewState full = scenes::reportCoil(720, 360);
    full.geometry.radialMm = 3 * 1.06;
    QTest::newRow("winding fills the radial space") << full << "full";
}

void DrawingTest::placement() {
    QFETCH(CoilViewState, state);
    QFETCH(QString, check);

    const auto device = recordDrawing(state);
    const RecordedRect* envelope = rectWithPen(*device, "#a5b8c3");
    const RecordedRect* upper = rectWithBrush(*device, "#c78347", 0);
    QVERIFY(envelope && upper);
    const double w = state.size.width(), h = state.size.height();
    const double H = state.geometry.lengthMm;
    const double denv = state.geometry.formerMm + 2.0 * state.geometry.radialMm;

    if (check == "fillsH") {
        QCOMPARE_NEAR(upper->rect.left(), envelope->rect.left(), 1e-9);
        QCOMPARE_NEAR(upper->rect.width(), envelope->rect.width(), 1e-9);
    } else if (check == "centred") {
        QVERIFY(upper->rect.width() < envelope->rect.width() - 10.0);
        QCOMPARE_NEAR(upper->rect.center().x(), envelope->rect.center().x(), 1e-9);
    } else if (check == "wideLow") {
        QCOMPARE_NEAR(envelope->rect.height(), h - 145.0, 1e-9);
        QCOMPARE_NEAR(envelope->rect.center().x(), (w - 190.0) / 2.0, 1e-9);
    } else if (check == "narrow") {
        QCOMPARE_NEAR(envelope->rect.width(), w - 235.0, 1e-9);
        QCOMPARE_NEAR(envelope->rect.left(), 35.0, 0.0);
        QVERIFY(envelope->rect.height() < (w - 235.0) / H * denv + 1e-9);
    } else if (check == "full") {
        const QLineF dext = device->linesWithColour(QColor("#37657a"))[9].line;
        QCOMPARE_NEAR(dext.y1(), envelope->rect.top(), 1e-9);
        QCOMPARE_NEAR(dext.y2(), envelope->rect.bottom(), 1e-9);
    }
}

void DrawingTest::numberText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 25.0 << "25";
    QTest::newRow("two decimals") << 1.06 << "1.06";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("trailing zero") << 2.50 << "2.5";
    QTest::newRow("six digits") << 31.3600001 << "31.36";
    QTest::newRow("rounded") << 1234.5678 << "1234.57";
    QTest::newRow("large") << 1234567.0 << "1.23457e+06";
    QTest::newRow("small") << 0.0001 << "0.0001";
    QTest::newRow("tiny") << 0.00001 << "1e-05";
}

void DrawingTest::numberText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    const DefaultLocale italian{QLocale(QStringLiteral("it_IT"))};
    QCOMPARE(viewNumber(value), text);
}

void DrawingTest::labelsIgnoreLanguage() {
    CoilViewState s = scenes::reportCoil(720, 360);
    s.geometry = {25.4, 12.5, 3.5, 0.45, 0.5};
    s.row = {2, 50, 0, 0, 0, 0};

    QString english, italian;
    QImage englishImage, italianImage;
    {
        const DefaultLocale locale{QLocale(QLocale::English)};
        english = recordDrawing(s)->allText();
        englishImage = renderDrawing(s);
    }
    {
        const DefaultLocale locale{QLocale(QStringLiteral("it_IT"))};
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        italian = recordDrawing(s)->allText();
        italianImage = renderDrawing(s);
    }
    QCOMPARE(italian, english);
    QCOMPARE(italianImage, englishImage);
    QVERIFY(!italian.contains(QLatin1Char(',')));
    for (const char* label : {"D1 = 25.4 mm", "H = 12.5 mm", "B = 3.5 mm", "Dext = 27.4 mm",
                              "dCu = 0.45 mm  |  dIso = 0.5 mm"})
        QVERIFY2(italian.contains(QLatin1String(label)), label);
}

void DrawingTest::hintFitsItsBox_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QSize>("size");
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        const QString hint = keepPhrasesWhole(uiText("diagramHint", language));
        const QString code = languageCode(language);
        // As in the report, and in a narrow tab.
        QTest::addRow("%s report", qPrintable(code)) << hint << QSize(720, 360);
        QTest::addRow("%s narrow", qPrintable(code)) << hint << QSize(480, 300);
    }
}

// The caption under the drawing stays inside its box (20 px from each side,
// the bottom 35 px) with every word: wrapped, or smaller where it must be.
void DrawingTest::hintFitsItsBox() {
    QFETCH(QString, hint);
    QFETCH(QSize, size);
    CoilViewState s = scenes::reportCoil(size.width(), size.height());
    s.hint = hint;
    const auto device = recordDrawing(s);
    const double w = size.width();
    const double h = size.height();
    QString drawn;
    for (const RecordedText& t : device->record().texts) {
        if (t.position.y() < h - 35.0)
            continue;
        const double advance = QFontMetricsF(t.font).horizontalAdvance(t.text);
        QVERIFY2(t.position.x() >= 20.0 - 0.5 && t.position.x() + advance <= w - 20.0 + 0.5,
                 qPrintable(QStringLiteral("\"%1\" from %2 to %3")
                                .arg(t.text)
                                .arg(t.position.x())
                                .arg(t.position.x() + advance)));
        QVERIFY2(t.position.y() <= h - 5.0, qPrintable(t.text));
        drawn += t.text;
    }
    const QRegularExpression space(QStringLiteral("\\s"));
    QCOMPARE(drawn.remove(space), QString(hint).remove(space));
}
