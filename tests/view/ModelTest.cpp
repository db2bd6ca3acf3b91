#include "ModelTest.h"

#include "RecordingPaintDevice.h"
#include "ReferenceRasterizer.h"
#include "ViewTestScenes.h"
#include "view/CoilModelPainter.h"
#include "view/CoilModelScene.h"
#include "view/DepthRasterizer.h"
#include "view/ModelRenderer.h"
#include "view/RasterWorkers.h"
#include "view/RecentTimes.h"
#include "view/RenderThreads.h"

#include <QLocale>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>

namespace {

struct CountingSink : TriangleSink {
    int former = 0;
    int copper = 0;
    void rasterizeTriangle(const QVector3D&, const QVector3D&, const QVector3D&,
                           QRgb colour) override {
        (colour == formerColour ? former : copper) += 1;
    }
};

// Keeps every triangle in drawing order, turned back into model space.
struct RecordingSink : TriangleSink {
    explicit RecordingSink(const QMatrix4x4& rotation)
        : back(rotation.inverted()) {}
    struct Entry {
        std::array<QVector3D, 3> points;
        QRgb colour;
    };
    QMatrix4x4 back;
    std::vector<Entry> triangles;
    void rasterizeTriangle(const QVector3D& a, const QVector3D& b, const QVector3D& c,
                           QRgb colour) override {
        triangles.push_back({{back.map(a), back.map(b), back.map(c)}, colour});
    }
};

bool near(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}

#define QCOMPARE_NEAR(actual, expected, tolerance)                                                 \
    QVERIFY2(near((actual), (expected), (tolerance)),                                              \
             qPrintable(QStringLiteral("%1 = %2, expected %3")                                     \
                            .arg(QLatin1String(#actual))                                           \
                            .arg((actual), 0, 'g', 10)                                             \
                            .arg((expected), 0, 'g', 10)))

CoilViewState camera(CoilViewState s, double yaw, double pitch, double zoom, bool dark = false) {
    s.yaw = yaw;
    s.pitch = pitch;
    s.zoom = zoom;
    s.dark = dark;
    return s;
}

// Multilayer coils with J turns per layer: H = J * 1.06 mm, two layers.
CoilViewState helixTurns(int turns) {
    return scenes::turnsPerLayer(turns, 2, 720, 440);
}

CoilViewState singleLayer(int turns, double lengthMm = 25.0) {
    CoilViewState s = scenes::withRow(scenes::reportCoil(720, 440), 1, turns, true);
    s.geometry.lengthMm = lengthMm;
    return s;
}

std::unique_ptr<RecordingPaintDevice> recordModel(const CoilViewState& s) {
    auto device = std::make_unique<RecordingPaintDevice>(s.size.width(), s.size.height());
    QPainter painter(device.get());
    CoilModelPainter(s).paint(painter);
    return device;
}

} // namespace

void ModelTest::reportCoilLayout() {
    const ModelLayout m = modelLayout(scenes::reportCoil(720, 440));
    QCOMPARE_NEAR(m.formerRadius, 12.5, 1e-12);
    QCOMPARE_NEAR(m.outerRadius, 15.68, 1e-12);
    QCOMPARE_NEAR(m.pixelsPerMm, 340.0 / std::hypot(25.0 + 4 * 1.06, 2 * 15.68), 1e-12);
    QCOMPARE_NEAR(m.pixelsPerMm, 7.93, 0.005);
    QCOMPARE(m.supersampling, 1.5);
    QCOMPARE(m.imageWidth, 1080);
    QCOMPARE(m.imageHeight, 660);
    QCOMPARE(m.modelledTurns, 23);
    QCOMPARE_NEAR(m.windingLengthMm, 24.38, 1e-12);
    QCOMPARE_NEAR(m.helixRadius, 15.15, 1e-12);
    QCOMPARE_NEAR(m.helixLengthMm, 23.32, 1e-12);
    QCOMPARE(m.stations, 1104);
    QVERIFY(!m.simplified);
    QVERIFY(m.endFaces);
    QCOMPARE_NEAR(m.formerHalfLength, 12.5 + 1.06, 1e-12);

    // M turns by -12 deg about z first, then yaw about y, then pitch about x.
    QMatrix4x4 expected;
    expected.rotate(24.0f, 1, 0, 0);
    expected.rotate(-28.0f, 0, 1, 0);
    expected.rotate(-12.0f, 0, 0, 1);
    QCOMPARE(m.rotation, expected);
    const QVector3D x = m.rotation.map(QVector3D(1, 0, 0));
    QVERIFY(x.y() < 0.0f); // the axis tilts down to the right
}

void ModelTest::sceneContent_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("copper");

    const int ends = 2 * 96 * 2;
    QTest::newRow("report coil") << scenes::reportCoil(720, 440) << 1104 << 22080 + ends;
    QTest::newRow("500 turns per layer: helix") << helixTurns(500) << 24000 << 480000 + ends;
    QTest::newRow("501 turns per layer: envelope") << helixTurns(501) << 0 << 192 + ends;
    QTest::newRow("single layer, no end faces") << singleLayer(20) << 960 << 19200;
    QTest::newRow("single layer, 501 turns") << singleLayer(501, 531.06) << 0 << 192 + ends;
    QTest::newRow("one turn per layer")
        << scenes::turnsPerLayer(1, 3, 720, 440) << 72 << 1440 + ends;
    QTest::newRow("single layer, one turn") << singleLayer(1) << 72 << 1440;
    QTest::newRow("two turns per layer")
        << scenes::turnsPerLayer(2, 4, 720, 440) << 96 << 1920 + ends;
}

void ModelTest::sceneContent() {
    QFETCH(CoilViewState, state);
    QFETCH(int, stations);
    QFETCH(int, copper);

    const CoilModelPainter painter(state);
    QCOMPARE(painter.layout().stations, stations);
    QCOMPARE(painter.layout().simplified, stations == 0);
    const ModelLayout& m = painter.layout();
    RecordingSink scene(m.rotation);
    painter.buildScene(scene);
    const auto& all = scene.triangles;
    QCOMPARE(int(all.size()), 4 * 96 + copper);

    const auto within = [&](int from, int to, auto test) {
        for (int i = from; i < to; ++i)
            for (const QVector3D& p : all[std::size_t(i)].points)
                if (!test(p, all[std::size_t(i)].colour))
                    return false;
        return true;
    };
    const double tolerance = 1e-4 * std::max(1.0, m.windingLengthMm);
    const auto radius = [](const QVector3D& p) { return std::hypot(p.y(), p.z()); };
    // The former comes first and is drawn whole before any copper.
    QVERIFY(within(0, 4 * 96, [&](const QVector3D& p, QRgb colour) {
        return colour == formerColour && std::abs(p.x()) <= m.formerHalfLength + tolerance &&
               radius(p) <= m.formerRadius + tolerance;
    }));
    QVERIFY(within(4 * 96, int(all.size()),
                   [](const QVector3D&, QRgb colour) { return colour == copperColour; }));
    // Then the winding, then the end faces: the left ring, then the right one.
    const int ends = m.endFaces ? 2 * 2 * 96 : 0;
    const int endStart = int(all.size()) - ends;
    for (int side = 0; 2 * 96 * side < ends; ++side) {
        const double x = (side == 0 ? -1.0 : 1.0) * m.windingLengthMm / 2.0;
        QVERIFY(within(endStart + side * 192, endStart + (side + 1) * 192,
                       [&](const QVector3D& p, QRgb) {
                           return std::abs(p.x() - x) <= tolerance &&
                                  radius(p) >= m.formerRadius - tolerance &&
                                  radius(p) <= m.outerRadius + tolerance;
                       }));
    }
    if (m.simplified)
        QVERIFY(within(4 * 96, endStart, [&](const QVector3D& p, QRgb) {
            return std::abs(std::abs(p.x()) - m.windingLengthMm / 2.0) <= tolerance &&
                   std::abs(radius(p) - m.outerRadius) <= tolerance;
        }));
    else
        QCOMPARE(endStart - 4 * 96, 20 * m.stations);
}

void ModelTest::helixFollowsTheWinding_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::newRow("report coil") << scenes::reportCoil(720, 440);
    QTest::newRow("single layer") << singleLayer(20);
    QTest::newRow("one turn per layer") << scenes::turnsPerLayer(1, 3, 720, 440);
}

void ModelTest::helixFollowsTheWinding() {
    QFETCH(CoilViewState, state);
    const ModelLayout m = modelLayout(state);
    CountingSink unused;
    const CoilModelScene scene(m, unused);
    const QMatrix4x4 back = m.rotation.inverted();
    const double wire = state.geometry.insulatedMm;

    double nearest = 1e9, farthest = 0, minX = 1e9, maxX = -1e9;
    for (int i = 0; i <= m.stations; i = i < m.stations ? std::min(i + 7, m.stations) : i + 1) {
        for (const QVector3D& p : scene.helixRing(i)) {
            const QVector3D q = back.map(p);
            const double radius = std::hypot(q.y(), q.z());
            nearest = std::min(nearest, radius);
            farthest = std::max(farthest, radius);
            minX = std::min(minX, double(q.x()));
            maxX = std::max(maxX, double(q.x()));
        }
    }
    // The tube touches the outer radius and stays within one wire of it.
    QCOMPARE_NEAR(farthest, m.outerRadius, 0.01 * wire);
    QCOMPARE_NEAR(nearest, m.outerRadius - wire, 0.02 * wire);
    QVERIFY(minX >= -m.windingLengthMm / 2.0 - 1e-4 && maxX <= m.windingLengthMm / 2.0 + 1e-4);
    QVERIFY(maxX - minX > m.helixLengthMm + 0.9 * wire);
    QVERIFY(maxX - minX < m.helixLengthMm + wire + 1e-4);

    // The wire ends where it started turning when the layer has one turn.
    if (m.helixLengthMm == 0.0) {
        const auto first = scene.helixRing(0), last = scene.helixRing(m.stations);
        for (int k = 0; k < CoilModelScene::ringPoints; ++k)
            QVERIFY((first[k] - last[k]).length() < 1e-4f);
    }
}

void ModelTest::caption_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::addColumn<QString>("caption");

    QTest::newRow("report coil") << scenes::reportCoil(720, 440)
                                 << "D1 25 mm   H 25 mm   Dext 31.36 mm\nN 69";
    QTest::newRow("500 turns per layer")
        << helixTurns(500) << "D1 25 mm   H 530 mm   Dext 29.24 mm\nN 1000";
    QTest::newRow("501 turns per layer")
        << helixTurns(501)
        << QStringLiteral(
               "D1 25 mm   H 531.06 mm   Dext 29.24 mm\nN 1002 \u00b7 simplified envelope");
    CoilViewState odd = singleLayer(7, 12.345678);
    odd.geometry.formerMm = 0.5;
    QTest::newRow("single layer, rounded") << odd << "D1 0.5 mm   H 12.3457 mm   Dext 2.62 mm\nN 7";
}

void ModelTest::caption() {
    QFETCH(CoilViewState, state);
    QFETCH(QString, caption);
    state.simplifiedSuffix = QStringLiteral("simplified envelope");
    state.hint = QStringLiteral("Drag to rotate");

    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
    const QString text = CoilModelPainter(state).caption();
    const auto device = recordModel(state);
    QLocale::setDefault(saved);

    QCOMPARE(text, caption);
    // Both caption lines and the hint reach the painter, in the text colour.
    const QString drawn = device->allText();
    for (const QString& line : caption.split(QLatin1Char('\n')))
        QVERIFY2(drawn.contains(line), qPrintable(drawn));
    QVERIFY(drawn.endsWith(QStringLiteral("Drag to rotate")));
    for (const RecordedText& t : device->record().texts)
        QCOMPARE(t.pen.color(), QColor("#37657a"));
    QCOMPARE(device->record().images.size(), std::size_t(1));
    QCOMPARE(device->record().order.front(), QStringLiteral("image")); // texts go on top
    QCOMPARE(device->record().images[0], QRectF(0, 0, 720, 440));
}

void ModelTest::darkScale() {
    const CoilViewState light = scenes::reportCoil(720, 440);
    const CoilViewState dark = camera(light, -28, 24, 1.0, true);
    QCOMPARE_NEAR(modelLayout(dark).pixelsPerMm / modelLayout(light).pixelsPerMm, 360.0 / 340.0,
                  1e-12);
    QCOMPARE(CoilModelPainter(dark).background(), QColor("#192a32"));
    QCOMPARE(CoilModelPainter(dark).textColour(), QColor("#bdd0d9"));
    const QImage image = CoilModelPainter(dark).renderImage();
    QCOMPARE(image.pixel(0, 0), QColor("#192a32").rgb());
    QCOMPARE(image.pixel(1079, 659), QColor("#192a32").rgb());
    const auto device = recordModel(dark);
    for (const RecordedText& t : device->record().texts)
        QCOMPARE(t.pen.color(), QColor("#bdd0d9"));
}

void ModelTest::imageSize_data() {
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QSize>("image");
    QTest::newRow("report") << QSize(720, 440) << QSize(1080, 660);
    QTest::newRow("hero card") << QSize(900, 450) << QSize(1350, 675);
    QTest::newRow("wide") << QSize(2000, 300) << QSize(1600, 240);
    QTest::newRow("tall") << QSize(400, 1750) << QSize(320, 1400);
    QTest::newRow("corner") << QSize(1067, 934) << QSize(1599, 1400);
    QTest::newRow("large") << QSize(1920, 1200) << QSize(1600, 1000);
}

void ModelTest::imageSize() {
    QFETCH(QSize, widget);
    QFETCH(QSize, image);
    const CoilModelPainter painter(scenes::reportCoil(widget.width(), widget.height()));
    QCOMPARE(painter.renderImage().size(), image);
    QCOMPARE(painter.renderImage().format(), QImage::Format_RGB32);
}

void ModelTest::matchesReference_data() {
    QTest::addColumn<CoilViewState>("state");
    const CoilViewState report = scenes::reportCoil(720, 440);
    QTest::newRow("report coil") << report;
    QTest::newRow("report coil, dark") << camera(report, -28, 24, 1.0, true);
    QTest::newRow("single layer") << singleLayer(20);
    QTest::newRow("single layer, dark") << camera(singleLayer(20), 40, -30, 1.4, true);
    QTest::newRow("one turn per layer") << scenes::turnsPerLayer(1, 3, 720, 440);
    QTest::newRow("500 turns per layer") << helixTurns(500);
    QTest::newRow("501 turns per layer") << helixTurns(501);
    QTest::newRow("pitch 89") << camera(report, -28, 89, 1.0);
    QTest::newRow("pitch -89") << camera(report, -28, -89, 1.0);
    QTest::newRow("zoom 3") << camera(report, -28, 24, 3.0);
    QTest::newRow("zoom 3, pitch 89, dark") << camera(report, 150, 89, 3.0, true);
    QTest::newRow("zoom 0.25") << camera(report, -28, 24, 0.25);
    QTest::newRow("straight on") << camera(report, 0, 0, 1.0);
    QTest::newRow("end on") << camera(report, 90, 0, 1.0);
    QTest::newRow("yaw beyond a turn") << camera(report, 1472, -13.5, 1.7);
    CoilViewState big = report;
    big.size = QSize(1200, 1000);
    QTest::newRow("large widget") << big;
    big.size = QSize(301, 251);
    QTest::newRow("small widget") << big;
    big.size = QSize(2000, 300);
    QTest::newRow("wide widget") << camera(big, 10, 5, 2.0);
}

void ModelTest::matchesReference() {
    QFETCH(CoilViewState, state);
    const CoilModelPainter painter(state);
    const QImage production = painter.renderImage();
    const QImage reference = referenceModelImage(painter);
    QCOMPARE(production.size(), reference.size());
    if (production != reference) {
        int differing = 0;
        for (int y = 0; y < production.height(); ++y)
            for (int x = 0; x < production.width(); ++x)
                differing += production.pixel(x, y) != reference.pixel(x, y) ? 1 : 0;
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }
    // The coil is there: copper pixels in the image.
    int copper = 0;
    for (int y = 0; y < production.height(); y += 4)
        for (int x = 0; x < production.width(); x += 4) {
            const QRgb p = production.pixel(x, y);
            copper += qRed(p) > qBlue(p) + 60 ? 1 : 0;
        }
    QVERIFY(copper > 0);

    // Rendered inside a larger buffer, nothing lands outside the frame.
    const RasterFrame f = painter.frame();
    const int margin = 4, stride = f.imageWidth + 2 * margin, rows = f.imageHeight + 2 * margin;
    const QRgb sentinel = 0xff010203;
    std::vector<QRgb> pixels(std::size_t(stride) * rows, sentinel);
    std::vector<float> depth(pixels.size(), -std::numeric_limits<float>::infinity());
    const std::size_t origin = std::size_t(margin) * stride + margin;
    DepthRasterizer guarded(pixels.data() + origin, stride, depth.data() + origin, stride, f);
    painter.buildScene(guarded);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) {
            const bool outside = x < margin || y < margin || x >= margin + f.imageWidth ||
                                 y >= margin + f.imageHeight;
            if (outside && pixels[std::size_t(y) * stride + x] != sentinel)
                QFAIL(qPrintable(QStringLiteral("write outside the image at %1,%2")
                                     .arg(x - margin)
                                     .arg(y - margin)));
        }
}

void ModelTest::tilesAndThreadsLeaveNoTrace_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::addColumn<int>("tileSide");
    QTest::addColumn<int>("threads");
    const CoilViewState report = scenes::reportCoil(720, 440);
    const CoilViewState close = camera(report, 150, 89, 3.0, true);
    const CoilViewState single = camera(singleLayer(20), 40, -30, 1.4, true);
    for (const int side : {5, 16, 5000})
        for (const int threads : {0, 5})
            for (const auto& [name, state] :
                 {std::pair<const char*, CoilViewState>{"report coil", report},
                  {"zoom 3, pitch 89", close},
                  {"single layer", single}})
                QTest::addRow("%s, tiles of %d, %d threads", name, side, threads)
                    << state << side << threads;
}

void ModelTest::tilesAndThreadsLeaveNoTrace() {
    QFETCH(CoilViewState, state);
    QFETCH(int, tileSide);
    QFETCH(int, threads);
    const CoilModelPainter painter(state);
    RasterWorkers workers(threads);
    ModelRenderer renderer(workers);
    renderer.setTileSide(tileSide);
    // Every worker takes part, whatever the machine's load.
    renderer.setThreads(workers.concurrency());
    QCOMPARE(renderer.image(painter), referenceModelImage(painter));
    QCOMPARE(renderer.lastThreads(), workers.concurrency());
    // The buffers are reused: a second, different frame is as exact as the first.
    CoilViewState turned = state;
    turned.yaw += 33.0;
    const CoilModelPainter second(turned);
    QCOMPARE(renderer.image(second), referenceModelImage(second));
}

// One renderer through frames whose scene grows, shrinks, changes colours and
// density: what an earlier frame left in the image must not show through.
void ModelTest::framesInSequenceLeaveNoTrace_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("alone") << 0;
    QTest::newRow("5 workers") << 5;
}

void ModelTest::framesInSequenceLeaveNoTrace() {
    QFETCH(int, threads);
    RasterWorkers workers(threads);
    ModelRenderer renderer(workers);
    renderer.setThreads(workers.concurrency());
    const CoilViewState report = scenes::reportCoil(720, 440);
    const CoilViewState dense = scenes::turnsPerLayer(120, 3, 720, 440);
    const CoilViewState frames[] = {
        camera(report, -28, 24, 3.0),       // reaches the whole image
        camera(report, -28, 24, 0.4),       // a small box in the middle
        camera(report, 60, -10, 0.4, true), // the same box in the dark colours
        camera(dense, 10, 30, 2.0, true),   // many triangles, most of the image
        camera(dense, 10, 30, 0.3, true),   // shrunk again
        camera(report, -28, 24, 1.0),       // light again
    };
    for (const CoilViewState& state : frames) {
        const CoilModelPainter painter(state);
        QCOMPARE(renderer.image(painter), referenceModelImage(painter));
    }
}

namespace {

// Holds the one worker in a task until released, as the system does with a
// descheduled thread; the calling thread waits until the worker is held, so
// that it is sure to find that task unfinished.
struct HeldWorker {
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    bool lastTask = false; // hold it in the last task of a frame, else in its first

    void hook(bool byWorker, int index, int count) {
        std::unique_lock<std::mutex> l(lock);
        if (!byWorker) {
            changed.wait_for(l, std::chrono::seconds(20), [&] { return held; });
            return;
        }
        if (held || (lastTask && index != count - 1))
            return;
        held = true;
        changed.notify_all();
        changed.wait(l, [&] { return released; });
    }
    void release() {
        std::lock_guard<std::mutex> l(lock);
        released = true;
        changed.notify_all();
    }
};

} // namespace

// A frame whose worker stops in the middle of a task is finished by the
// calling thread, and is the frame one thread draws; the late worker's pixels
// show in no frame, neither that one nor those drawn while it is still held
// or after.
void ModelTest::takenOverTasksLeaveNoTrace_data() {
    QTest::addColumn<CoilViewState>("state");
    QTest::addColumn<bool>("lastTask");
    const CoilViewState report = scenes::reportCoil(720, 440);
    const CoilViewState dense = camera(scenes::turnsPerLayer(120, 3, 720, 440), 10, 30, 2.0, true);
    // A frame's tasks are its margin bands, then its tiles.
    QTest::newRow("report coil, a tile") << report << true;
    QTest::newRow("report coil, a margin band") << report << false;
    QTest::newRow("dense scene, a tile") << dense << true;
    QTest::newRow("dense scene, a margin band") << dense << false;
}

void ModelTest::takenOverTasksLeaveNoTrace() {
    QFETCH(CoilViewState, state);
    QFETCH(bool, lastTask);
    HeldWorker hold;
    hold.lastTask = lastTask;
    RasterWorkers workers(1);
    workers.setSharedTaskHook(
        [&hold](bool byWorker, int index, int count) { hold.hook(byWorker, index, count); });
    RasterWorkers none(0);
    ModelRenderer alone(none);
    QImage first;
    {
        auto renderer = std::make_unique<ModelRenderer>(workers);
        renderer->setThreads(2);
        const CoilModelPainter painter(state);
        first = renderer->image(painter);
        QVERIFY(hold.held);
        QCOMPARE(renderer->takenOverTasks(), 1);
        QCOMPARE(first, alone.image(painter));
        QCOMPARE(first, referenceModelImage(painter));
        // Frames go on while the worker is held, and after; the renderer is
        // gone before the worker is done.
        for (const double yaw : {40.0, 80.0, 120.0}) {
            CoilViewState turned = state;
            turned.yaw += yaw;
            const CoilModelPainter next(turned);
            QCOMPARE(renderer->image(next), alone.image(next));
            if (yaw == 40.0)
                hold.release();
        }
    }
    hold.release();
    const CoilModelPainter painter(state);
    QCOMPARE(first, alone.image(painter));
}

void ModelTest::paintedAsThePlainComposition_data() {
    QTest::addColumn<CoilViewState>("state");
    CoilViewState report = scenes::reportCoil(720, 440);
    report.hint = QStringLiteral("Drag to rotate");
    QTest::newRow("report coil") << report;
    QTest::newRow("dark, odd size") << camera(scenes::reportCoil(613, 287), 12, 40, 1.3, true);
    CoilViewState dense = report;
    dense.devicePixelRatio = 2.0;
    QTest::newRow("device pixel ratio 2") << dense;
}

void ModelTest::paintedAsThePlainComposition() {
    QFETCH(CoilViewState, state);
    const CoilModelPainter painter(state);
    const double ratio = state.devicePixelRatio;
    const auto canvas = [&] {
        QImage image(state.size * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(painter.background());
        return image;
    };
    // The image scaled smoothly straight onto the widget, then the texts.
    QImage plain = canvas();
    {
        QPainter p(&plain);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(state.size)), referenceModelImage(painter));
        p.restore();
        painter.paintTexts(p);
    }
    ModelRenderer renderer;
    for (int paint = 0; paint < 2; ++paint) { // the second one from the kept frame
        QImage kept = canvas();
        QPainter p(&kept);
        p.setRenderHint(QPainter::Antialiasing, true);
        painter.paint(p, renderer);
        p.end();
        QCOMPARE(kept, plain);
    }
    QCOMPARE(renderer.renderedFrames(), 1);
}

namespace {

// Synthetic frame costs per unit of work: the k-th frame drawn with a count
// costs the k-th of its values, round and round.
class FrameCosts {
public:
    FrameCosts(QList<double> alone, QList<double> idle, QList<double> all, int idleThreads)
        : lists{std::move(alone), std::move(idle), std::move(all)}
        , idleThreads(idleThreads) {}

    double operator()(int threads) {
        const int which = threads == 1 ? 0 : threads == 8 ? 2 : threads == idleThreads ? 1 : -1;
        if (which < 0)
            return 100.0;
        const QList<double>& list = lists[which];
        return list[drawn[which]++ % list.size()];
    }

    QList<double> lists[3];
    int idleThreads;
    int drawn[3] = {};
};

// Frames drawn with the counts the choice gives; how many used each count.
std::map<int, int> drawFrames(RenderThreads& choice, FrameCosts& costs, int frames, int skip) {
    std::map<int, int> used;
    for (int frame = 0; frame < frames; ++frame) {
        const int threads = choice.next();
        if (threads < 1 || threads > 8)
            return {};
        if (frame >= skip)
            ++used[threads];
        choice.record(threads, costs(threads) * 100.0, 100.0);
    }
    return used;
}

} // namespace

// The last frames of one count: the newest overwrite the oldest, and the
// mean and 90th percentile are those of the frames asked for.
void ModelTest::recentFrameTimes_data() {
    QTest::addColumn<QList<double>>("added");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("high");
    using L = QList<double>;
    QTest::newRow("none") << L{} << 10 << 0.0 << 0.0;
    QTest::newRow("few: the largest") << L{1, 5, 3} << 10 << 3.0 << 5.0;
    QTest::newRow("ten: the second largest")
        << L{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 10 << 5.5 << 9.0;
    QTest::newRow("oldest overwritten")
        << L{100, 100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1} << 10 << 1.0 << 1.0;
    QTest::newRow("the newest only") << L{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 2, 4} << 2 << 3.0 << 4.0;
    QTest::newRow("more asked than held") << L{2, 4} << 5 << 3.0 << 4.0;
}

void ModelTest::recentFrameTimes() {
    QFETCH(QList<double>, added);
    QFETCH(int, last);
    QFETCH(double, mean);
    QFETCH(double, high);
    RecentTimes times;
    for (const double t : added)
        times.add(t);
    QCOMPARE(times.count(), std::min<int>(int(added.size()), RecentTimes::capacity));
    QCOMPARE(times.mean(last), mean);
    QCOMPARE(times.high(last), high);
    times.clear();
    times.add(7.0);
    QCOMPARE(times.mean(10), 7.0);
}

// A machine where frames cost what the row says for each count (alone, the
// idle cores, all eight): the count the frames settle on.
void ModelTest::threadCountFollowsLoadAndFrames_data() {
    QTest::addColumn<double>("load"); // below 0: the system does not tell
    QTest::addColumn<QList<double>>("alone");
    QTest::addColumn<QList<double>>("idle");
    QTest::addColumn<QList<double>>("all");
    QTest::addColumn<int>("settled");
    QTest::addColumn<int>("idleThreads");
    using L = QList<double>;
    QTest::newRow("quiet, parallel scales") << 2.0 << L{4} << L{2} << L{1} << 8 << 7;
    QTest::newRow("parallel no faster: caller alone") << 2.0 << L{4} << L{4.2} << L{5} << 1 << 7;
    QTest::newRow("busy: the idle cores beat all") << 11.0 << L{4} << L{2} << L{3} << 6 << 6;
    QTest::newRow("near tie: fewer threads") << 2.0 << L{4} << L{3.8} << L{3.7} << 1 << 7;
    QTest::newRow("overloaded, parallel still faster") << 40.0 << L{4} << L{9} << L{2} << 8 << 2;
    QTest::newRow("load unknown") << -1.0 << L{4} << L{2} << L{3} << 4 << 4;
    // Faster on average, but every third or fourth frame held up by a
    // descheduled thread: the steady caller alone.
    QTest::newRow("parallel slower in the tail")
        << 12.0 << L{4} << L{1.5, 1.5, 1.5, 9} << L{1.5, 8} << 1 << 5;
    QTest::newRow("both uneven, parallel clearly faster")
        << 2.0 << L{4, 4, 4, 8} << L{6} << L{2, 2, 2, 7} << 8 << 7;
    QTest::newRow("rare slow frame, parallel faster")
        << 2.0 << L{4} << L{4.2} << L{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 9}
        << 8 << 7;
}

void ModelTest::threadCountFollowsLoadAndFrames() {
    QFETCH(double, load);
    QFETCH(QList<double>, alone);
    QFETCH(QList<double>, idle);
    QFETCH(QList<double>, all);
    QFETCH(int, settled);
    QFETCH(int, idleThreads);
    const auto probe = [load]() -> std::optional<double> {
        if (load < 0.0)
            return std::nullopt;
        return load;
    };
    RenderThreads choice(8, probe, 16);
    FrameCosts costs(alone, idle, all, idleThreads);
    std::map<int, int> used = drawFrames(choice, costs, 320, 10);
    // Nearly every frame takes the best count; the others are measured now and then.
    QVERIFY2(used[settled] > 270, qPrintable(QString::number(used[settled])));
    QVERIFY(used.size() > 1);
    QVERIFY(used.count(idleThreads) == 1 || idleThreads == 8);
}

// The load changes and with it what parallel frames cost: the choice follows
// within a few dozen frames, not only once its old frames have aged out.
void ModelTest::threadCountFollowsLoadChange_data() {
    QTest::addColumn<double>("loadBefore");
    QTest::addColumn<QList<double>>("allBefore");
    QTest::addColumn<int>("settledBefore");
    QTest::addColumn<double>("loadAfter");
    QTest::addColumn<QList<double>>("allAfter");
    QTest::addColumn<int>("settledAfter");
    using L = QList<double>;
    QTest::newRow("machine gets quiet: parallel again")
        << 20.0 << L{2, 2, 12} << 1 << 1.0 << L{1} << 8;
    QTest::newRow("machine gets busy: caller alone")
        << 1.0 << L{1} << 8 << 20.0 << L{2, 2, 12} << 1;
    QTest::newRow("busy, parallel pays more and more") << 14.0 << L{3.8} << 1 << 30.0 << L{2} << 8;
}

void ModelTest::threadCountFollowsLoadChange() {
    QFETCH(double, loadBefore);
    QFETCH(QList<double>, allBefore);
    QFETCH(int, settledBefore);
    QFETCH(double, loadAfter);
    QFETCH(QList<double>, allAfter);
    QFETCH(int, settledAfter);
    double load = loadBefore;
    RenderThreads choice(
        8, [&load] { return std::optional<double>(load); }, 16);
    FrameCosts costs({4}, {100}, allBefore, 0);
    std::map<int, int> used = drawFrames(choice, costs, 200, 100);
    QVERIFY2(used[settledBefore] > 85, qPrintable(QString::number(used[settledBefore])));
    load = loadAfter;
    costs.lists[2] = allAfter;
    costs.drawn[2] = 0;
    drawFrames(choice, costs, 40, 0);
    used = drawFrames(choice, costs, 100, 0);
    QVERIFY2(used[settledAfter] > 85, qPrintable(QString::number(used[settledAfter])));
}

void ModelTest::renderThreadsSetting_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected"); // 0: not fixed
    QTest::newRow("one") << QByteArray("1") << 1;
    QTest::newRow("three") << QByteArray("3") << 3;
    QTest::newRow("more than offered") << QByteArray("64") << 64;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("negative") << QByteArray("-2") << 0;
    QTest::newRow("not a number") << QByteArray("many") << 0;
    QTest::newRow("trailing text") << QByteArray("4 threads") << 0;
    QTest::newRow("huge") << QByteArray("99999999999999999999") << 0;
}

void ModelTest::renderThreadsSetting() {
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    const std::optional<int> fixed = RenderThreads::parseFixed(text.constData());
    QCOMPARE(fixed.value_or(0), expected);
    // A fixed count holds whatever the frames cost, within what the workers
    // offer; unfixed, the first frame tries them all and a slow one is left.
    const auto busy = [] { return std::optional<double>(100.0); };
    RenderThreads choice(8, busy, 16);
    choice.setFixed(fixed);
    QCOMPARE(choice.next(), fixed ? std::min(*fixed, 8) : 8);
    choice.record(8, 1000.0, 1.0);
    QCOMPARE(choice.next(), fixed ? std::min(*fixed, 8) : 1);
}
