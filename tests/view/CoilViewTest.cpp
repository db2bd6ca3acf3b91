#include "CoilViewTest.h"

#include "RecordingPaintDevice.h"
#include "ViewTestScenes.h"
#include "view/CoilModelPainter.h"
#include "view/CoilView.h"
#include "view/DimensionDrawingPainter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

struct Step {
    enum Kind { Press, Move } kind;
    QPoint position;
    Qt::MouseButtons buttons;
};
using Steps = QList<Step>;

void send(CoilView& view, const Step& step) {
    const QPointF global = view.mapToGlobal(QPointF(step.position));
    if (step.kind == Step::Press) {
        const auto button = Qt::MouseButton(int(step.buttons));
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(step.position), global, button,
                          step.buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    } else {
        QMouseEvent event(QEvent::MouseMove, QPointF(step.position), global, Qt::NoButton,
                          step.buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
}

bool sendWheel(CoilView& view, int angleDelta) {
    QWheelEvent event(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

void doubleClickAt(CoilView& view, QPoint p) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(p), view.mapToGlobal(QPointF(p)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void setReportCoil(CoilView& view) {
    const CoilViewState s = scenes::reportCoil(0, 0);
    view.setCoil(s.geometry, s.row, false);
}

// Bounding box of the pixels that differ from the background.
QRect inkBox(const QImage& image, QRgb background) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

enum class Change {
    SameCoil,
    OtherResults,
    OtherRadialSpace,
    OtherTurns,
    Texts,
    SameTexts,
    Drag,
    Resize,
    MessageAndBack
};

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Change)

void CoilViewTest::constructedState() {
    for (const bool interactive : {false, true}) {
        CoilView view(interactive);
        QCOMPARE(view.isInteractive(), interactive);
        QVERIFY(!view.hasCoil());
        QCOMPARE(view.yaw(), -28.0);
        QCOMPARE(view.pitch(), 24.0);
        QCOMPARE(view.zoom(), 1.0);
        QCOMPARE(view.minimumSize(), QSize(300, 250));
        QCOMPARE(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(view.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(view.testAttribute(Qt::WA_SetCursor), interactive);
        if (interactive)
            QCOMPARE(view.cursor().shape(), Qt::OpenHandCursor);
        QVERIFY(!view.hasMouseTracking());
    }
}

void CoilViewTest::drag_data() {
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");

    const auto press = [](int x, int y, Qt::MouseButtons b = Qt::LeftButton) {
        return Step{Step::Press, QPoint(x, y), b};
    };
    const auto move = [](int x, int y, Qt::MouseButtons b = Qt::LeftButton) {
        return Step{Step::Move, QPoint(x, y), b};
    };

    QTest::newRow("right 100, down 300: pitch clamps at 89")
        << true << Steps{press(100, 100), move(200, 400)} << 22.0 << 89.0;
    QTest::newRow("then up 100 from the clamp")
        << true << Steps{press(100, 100), move(200, 400), move(200, 300)} << 22.0 << 39.0;
    QTest::newRow("up far: pitch clamps at -89")
        << true << Steps{press(10, 500), move(10, 0)} << -28.0 << -89.0;
    QTest::newRow("yaw is never wrapped")
        << true
        << Steps{press(0, 0), move(1000, 0), press(0, 0), move(1000, 0), press(0, 0), move(1000, 0)}
        << 1472.0 << 24.0;
    QTest::newRow("small steps add up")
        << true << Steps{press(5, 5), move(6, 5), move(7, 6), move(3, 2)} << -29.0 << 22.5;
    QTest::newRow("a press only moves the anchor")
        << true << Steps{press(5, 5), move(15, 5), press(100, 100), move(100, 110)} << -23.0
        << 29.0;
    QTest::newRow("right button drag")
        << true << Steps{press(0, 0, Qt::RightButton), move(100, 100, Qt::RightButton)} << -28.0
        << 24.0;
    QTest::newRow("left and right held")
        << true << Steps{press(0, 0), move(10, 0, Qt::LeftButton | Qt::RightButton)} << -23.0
        << 24.0;
    QTest::newRow("move without a button")
        << true << Steps{press(0, 0), move(100, 100, Qt::NoButton)} << -28.0 << 24.0;
    QTest::newRow("drawing mode drag")
        << false << Steps{press(0, 0), move(100, 100)} << -28.0 << 24.0;
}

void CoilViewTest::drag() {
    QFETCH(bool, interactive);
    QFETCH(Steps, steps);
    QFETCH(double, yaw);
    QFETCH(double, pitch);

    CoilView view(interactive);
    view.resize(400, 300);
    setReportCoil(view);
    for (const Step& step : steps)
        send(view, step);
    QCOMPARE(view.yaw(), yaw);
    QCOMPARE(view.pitch(), pitch);
    QCOMPARE(view.zoom(), 1.0);
}

void CoilViewTest::wheel_data() {
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<double>("zoom");

    QTest::newRow("one notch forward") << true << QList<int>{120} << std::pow(1.001, 120);
    QTest::newRow("one notch back") << true << QList<int>{-120} << std::pow(1.001, -120);
    QTest::newRow("fine delta") << true << QList<int>{15} << std::pow(1.001, 15);
    QTest::newRow("stops at exactly 3") << true << QList<int>(12, 120) << 3.0;
    QTest::newRow("stops at exactly 0.25") << true << QList<int>(15, -120) << 0.25;
    QTest::newRow("back from the upper stop")
        << true << QList<int>{120, 120, 120, 120, 120, 120, 120, 120, 120, 120, -120}
        << 3.0 * std::pow(1.001, -120);
    QTest::newRow("drawing mode") << false << QList<int>{120, 120} << 1.0;
}

void CoilViewTest::wheel() {
    QFETCH(bool, interactive);
    QFETCH(QList<int>, deltas);
    QFETCH(double, zoom);

    CoilView view(interactive);
    for (int delta : deltas)
        QCOMPARE(sendWheel(view, delta), interactive);
    QCOMPARE(view.zoom(), zoom);
    QCOMPARE(view.yaw(), -28.0);
    QCOMPARE(view.pitch(), 24.0);
}

void CoilViewTest::doubleClick_data() {
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("withCoil");
    QTest::newRow("model with coil") << true << true;
    QTest::newRow("model placeholder") << true << false;
    QTest::newRow("drawing") << false << true;
}

void CoilViewTest::doubleClick() {
    QFETCH(bool, interactive);
    QFETCH(bool, withCoil);

    CoilView view(interactive);
    view.resize(400, 300);
    if (withCoil)
        setReportCoil(view);
    else
        view.setMessage(QStringLiteral("no coil"));
    send(view, {Step::Press, QPoint(0, 0), Qt::LeftButton});
    send(view, {Step::Move, QPoint(60, -20), Qt::LeftButton});
    sendWheel(view, 240);
    const double yaw = view.yaw(), pitch = view.pitch(), zoom = view.zoom();

    doubleClickAt(view, QPoint(60, -20));
    if (interactive) {
        QCOMPARE(view.yaw(), -28.0);
        QCOMPARE(view.pitch(), 24.0);
        QCOMPARE(view.zoom(), 1.0);
        QVERIFY(yaw != -28.0 && pitch != 24.0 && zoom != 1.0);
    } else {
        QCOMPARE(view.yaw(), yaw);
        QCOMPARE(view.zoom(), zoom);
    }
}

void CoilViewTest::cameraSurvivesMessageAndCoil() {
    CoilView view(true);
    view.resize(400, 300);
    setReportCoil(view);
    send(view, {Step::Press, QPoint(10, 10), Qt::LeftButton});
    send(view, {Step::Move, QPoint(50, 30), Qt::LeftButton});
    sendWheel(view, 120);
    const double yaw = view.yaw(), pitch = view.pitch(), zoom = view.zoom();

    view.setMessage(QStringLiteral("wire does not fit"));
    QVERIFY(!view.hasCoil());
    QCOMPARE(view.message(), QStringLiteral("wire does not fit"));
    QCOMPARE(view.geometry().formerMm, 25.0);
    QCOMPARE(view.row().totalTurns, 69);

    coil::CoilGeometry other;
    other.formerMm = 40.0;
    coil::LayerResult row;
    row.layers = 1;
    row.totalTurns = 20;
    view.setCoil(other, row, true);
    QVERIFY(view.hasCoil());
    QVERIFY(view.isSingleLayer());
    QCOMPARE(view.geometry().formerMm, 40.0);
    QCOMPARE(view.row().totalTurns, 20);
    QCOMPARE(view.yaw(), yaw);
    QCOMPARE(view.pitch(), pitch);
    QCOMPARE(view.zoom(), zoom);

    view.resetCamera();
    QCOMPARE(view.yaw(), -28.0);
    QCOMPARE(view.pitch(), 24.0);
    QCOMPARE(view.zoom(), 1.0);
}

void CoilViewTest::placeholder_data() {
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("callSetMessage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    const QString dash = QStringLiteral("\u2014");
    QTest::newRow("fresh drawing view") << false << false << false << QString() << dash;
    QTest::newRow("fresh model view") << true << false << false << QString() << dash;
    QTest::newRow("empty message") << false << false << true << QString() << dash;
    QTest::newRow("message, dark") << true << true << true << QStringLiteral("Invalid geometry")
                                   << QStringLiteral("Invalid geometry");
    QTest::newRow("row without turns") << false << false << false << QString() << dash;
    QTest::newRow("row without turns, model") << true << false << false << QString() << dash;
}

void CoilViewTest::placeholder() {
    QFETCH(bool, interactive);
    QFETCH(bool, dark);
    QFETCH(bool, callSetMessage);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    CoilView view(interactive);
    view.resize(400, 300);
    view.setDarkBackground(dark);
    if (callSetMessage) {
        setReportCoil(view);
        view.setMessage(message);
    } else if (QByteArray(QTest::currentDataTag()).startsWith("row without turns")) {
        // Not a row the engine gives; nothing to divide by, so nothing to draw.
        view.setCoil(coil::CoilGeometry(), coil::LayerResult(), false);
    }

    RecordingPaintDevice device(400, 300);
    view.render(&device);
    const auto& texts = device.record().texts;
    QVERIFY(!texts.empty());
    QCOMPARE(device.allText(), shown);
    for (const RecordedText& t : texts)
        QCOMPARE(t.pen.color(), QColor(dark ? "#bdd0d9" : "#536779"));
    QVERIFY(device.record().images.empty());

    const QImage image = view.grab().toImage();
    const QRgb background = QColor(dark ? "#192a32" : "#f6fafc").rgb();
    QCOMPARE(image.pixel(0, 0), background);
    const QRect ink = inkBox(image, background);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(
        std::abs(ink.center().x() - 200) <= 2 && std::abs(ink.center().y() - 150) <= 3,
        qPrintable(
            QStringLiteral("text centred at %1,%2").arg(ink.center().x()).arg(ink.center().y())));
}

void CoilViewTest::grabNeverShownDrawing() {
    CoilView view(false);
    view.resize(720, 360);
    setReportCoil(view);
    QVERIFY(!view.isVisible());
    const QImage image = view.grab().toImage();
    QCOMPARE(image.size(), QSize(720, 360));
    // Former overhang left of the winding length, and the upper winding block.
    QVERIFY(scenes::sameColour(image.pixel(211, 160), "#d5e3ea"));
    QVERIFY(scenes::sameColour(image.pixel(221, 126), "#c78347"));
}

void CoilViewTest::grabNeverShownModel() {
    CoilView view(true);
    view.resize(720, 440);
    view.setDarkBackground(true);
    setReportCoil(view);
    QVERIFY(!view.isVisible());
    const QImage image = view.grab().toImage();
    QCOMPARE(image.size(), QSize(720, 440));
    QCOMPARE(image.pixel(2, 220), QColor("#192a32").rgb());
    // The coil covers the centre, and there the winding is copper coloured.
    int copper = 0;
    for (int x = 260; x < 460; ++x) {
        const QRgb p = image.pixel(x, 220);
        copper += qRed(p) > qBlue(p) + 40 ? 1 : 0;
    }
    QVERIFY2(copper > 20, qPrintable(QString::number(copper)));
}

void CoilViewTest::paintsWithThePainters_data() {
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("dark");
    QTest::newRow("drawing") << false << false;
    QTest::newRow("drawing, dark") << false << true;
    QTest::newRow("model") << true << false;
    QTest::newRow("model, dark") << true << true;
}

void CoilViewTest::paintsWithThePainters() {
    QFETCH(bool, interactive);
    QFETCH(bool, dark);

    CoilView view(interactive);
    view.resize(500, 320);
    view.setDarkBackground(dark);
    setReportCoil(view);
    view.setTexts(QStringLiteral("hint line"), QStringLiteral("simplified envelope"));

    QImage expected(500, 320, QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(dark ? "#192a32" : "#f6fafc"));
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(view.font());
        const CoilViewState state = view.paintState();
        QCOMPARE(state.size, QSize(500, 320));
        QCOMPARE(state.hint, QStringLiteral("hint line"));
        if (interactive)
            CoilModelPainter(state).paint(painter);
        else
            DimensionDrawingPainter(state).paint(painter);
    }
    const QImage grabbed = view.grab().toImage().convertToFormat(expected.format());
    QCOMPARE(grabbed, expected);
}

void CoilViewTest::repaintsOnlyWhatChanged_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("repainted");
    QTest::addColumn<int>("rendered"); // model frames rasterized anew
    QTest::newRow("the same coil again") << Change::SameCoil << false << 0;
    QTest::newRow("same coil, other electrical results") << Change::OtherResults << true << 0;
    QTest::newRow("other radial space: the model shows none of it")
        << Change::OtherRadialSpace << true << 0;
    QTest::newRow("other turns") << Change::OtherTurns << true << 1;
    QTest::newRow("new texts: only the caption is drawn again") << Change::Texts << true << 0;
    QTest::newRow("the same texts again") << Change::SameTexts << false << 0;
    QTest::newRow("drag") << Change::Drag << true << 1;
    QTest::newRow("resize") << Change::Resize << true << 1;
    QTest::newRow("message, then the same coil") << Change::MessageAndBack << true << 0;
}

void CoilViewTest::repaintsOnlyWhatChanged() {
    QFETCH(Change, change);
    QFETCH(bool, repainted);
    QFETCH(int, rendered);

    CoilView view(true);
    view.resize(500, 320);
    setReportCoil(view);
    view.setTexts(QStringLiteral("hint"), QStringLiteral("simplified"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    QCOMPARE(view.renderedFrames(), 1);
    PaintCounter counter(view);
    const CoilViewState s = scenes::reportCoil(0, 0);
    coil::LayerResult row = s.row;

    switch (change) {
    case Change::SameCoil:
        view.setCoil(s.geometry, row, false);
        break;
    case Change::OtherResults:
        row.inductanceUh = 12.5;
        view.setCoil(s.geometry, row, false);
        break;
    case Change::OtherRadialSpace: {
        coil::CoilGeometry wider = s.geometry;
        wider.radialMm = 15.0;
        view.setCoil(wider, row, false);
        break;
    }
    case Change::OtherTurns:
        row.totalTurns = 66;
        view.setCoil(s.geometry, row, false);
        break;
    case Change::Texts:
        view.setTexts(QStringLiteral("Hinweis"), QStringLiteral("vereinfacht"));
        break;
    case Change::SameTexts:
        view.setTexts(QStringLiteral("hint"), QStringLiteral("simplified"));
        break;
    case Change::Drag:
        send(view, {Step::Press, {100, 100}, Qt::LeftButton});
        send(view, {Step::Move, {110, 104}, Qt::LeftButton});
        break;
    case Change::Resize:
        view.resize(520, 320);
        break;
    case Change::MessageAndBack:
        view.setMessage(QStringLiteral("invalid"));
        QApplication::processEvents();
        view.setCoil(s.geometry, row, false);
        break;
    }
    QApplication::processEvents();
    QCOMPARE(counter.paints > 0, repainted);
    QCOMPARE(view.renderedFrames(), 1 + rendered);
}
