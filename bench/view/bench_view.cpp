// The model is re-rendered on every mouse move while the user rotates it, on
// the GUI thread: a frame must stay well inside a display refresh. Each case is
// timed with the plain reference rasterizer and with the production one, side
// by side, and the run ends with a table of the two and their ratio.
#include "ReferenceRasterizer.h"
#include "support/CaseRun.h"
#include "view/CoilModelPainter.h"
#include "view/DepthRasterizer.h"
#include "view/DimensionDrawingPainter.h"
#include "view/ModelRenderer.h"
#include "view/RasterWorkers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const modelHint = "Drag to rotate \u00b7 wheel to zoom \u00b7 double-click to reset. "
                              "Schematic former; selected layer.";

struct ModelCase {
    const char* name;
    CoilViewState state;
};

// The default coil: D1 25, H 25, B 16, 1.0/1.06 wire; the row of 3 layers, 69 turns.
CoilViewState defaultCoil(int width, int height, bool dark) {
    CoilViewState s;
    s.geometry = {25.0, 25.0, 16.0, 1.0, 1.06};
    s.row.layers = 3;
    s.row.totalTurns = 69;
    s.size = QSize(width, height);
    s.dark = dark;
    s.hint = QString::fromUtf8(modelHint);
    s.simplifiedSuffix = QStringLiteral("simplified envelope");
    return s;
}

// The default coil lengthened until each of its 3 layers holds `turns` turns,
// in the dark hero card widened until the supersampled image is the largest
// there is (1599 x 1400).
CoilViewState lengthenedCoil(int turns) {
    CoilViewState s = defaultCoil(1067, 934, true);
    s.geometry.lengthMm = turns * 1.06;
    s.row.totalTurns = 3 * turns;
    return s;
}

std::vector<ModelCase> modelCases() {
    // The hero card while the user drags: 60 px to the right, 20 px down.
    CoilViewState drag = defaultCoil(1000, 360, true);
    drag.yaw = -28.0 + 30.0;
    drag.pitch = 24.0 + 10.0;
    return {
        {"ReportModel", defaultCoil(720, 440, false)}, // the report's light 720 x 440 image
        {"HeroDrag", drag},
        {"WorstHelix", lengthenedCoil(maxHelixTurns)}, // 480 000 helix triangles
        {"SimplifiedEnvelope", lengthenedCoil(maxHelixTurns + 1)},
    };
}

// The widget's paint event: background, then the model painter.
void paintWidget(QImage& widget, const CoilViewState& s, const QImage* referenceImage,
                 ModelRenderer* renderer = nullptr) {
    QPainter p(&widget);
    p.setRenderHint(QPainter::Antialiasing, true);
    const CoilModelPainter painter(s);
    p.fillRect(widget.rect(), painter.background());
    if (!referenceImage) {
        painter.paint(p, *renderer);
        return;
    }
    // What CoilModelPainter::paint does, around the reference image.
    const double w = s.size.width(), h = s.size.height();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(0.0, 0.0, w, h), *referenceImage);
    p.restore();
    p.setPen(painter.textColour());
    p.drawText(QRectF(15.0, 12.0, w - 30.0, 45.0), Qt::AlignLeft | Qt::AlignTop, painter.caption());
    p.drawText(QRectF(15.0, h - 45.0, w - 30.0, 40.0), Qt::AlignCenter | Qt::TextWordWrap, s.hint);
}

void setLabel(benchmark::State& state, const CoilModelPainter& painter, std::string extra = {}) {
    const ModelLayout& m = painter.layout();
    state.SetLabel(std::to_string(m.imageWidth) + "x" + std::to_string(m.imageHeight) +
                   " image, J " + std::to_string(m.modelledTurns) + extra);
}

// The whole paint as the widget does it: scene, rasterization, downscale, texts.
void paintReference(benchmark::State& state, const CoilViewState& s) {
    QImage widget(s.size, QImage::Format_ARGB32_Premultiplied);
    setLabel(state, CoilModelPainter(s));
    // Both variants must paint the same widget, or the comparison means nothing.
    QImage production(s.size, QImage::Format_ARGB32_Premultiplied);
    ModelRenderer renderer;
    paintWidget(production, s, nullptr, &renderer);
    const QImage image = referenceModelImage(CoilModelPainter(s));
    paintWidget(widget, s, &image);
    if (widget != production) {
        state.SkipWithError("reference and production paint different widgets");
        return;
    }
    for (auto _ : state) {
        const QImage image = referenceModelImage(CoilModelPainter(s));
        paintWidget(widget, s, &image);
    }
}

// A widget that keeps its renderer, as CoilView does; every frame is a new
// one (the user keeps dragging), so the last one is forgotten each time.
void paintProduction(benchmark::State& state, const CoilViewState& s) {
    QImage widget(s.size, QImage::Format_ARGB32_Premultiplied);
    setLabel(state, CoilModelPainter(s));
    ModelRenderer renderer;
    for (auto _ : state) {
        renderer.invalidate();
        paintWidget(widget, s, nullptr, &renderer);
    }
}

// A repaint that shows the same frame (a language switch, an edit that keeps the coil).
void paintUnchanged(benchmark::State& state, const CoilViewState& s) {
    QImage widget(s.size, QImage::Format_ARGB32_Premultiplied);
    setLabel(state, CoilModelPainter(s));
    ModelRenderer renderer;
    for (auto _ : state)
        paintWidget(widget, s, nullptr, &renderer);
}

// The supersampled image alone (scene, clearing, rasterization), without the
// downscale and the texts.
void rasterReference(benchmark::State& state, const CoilViewState& s) {
    const CoilModelPainter painter(s);
    setLabel(state, painter);
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceModelImage(painter).constBits());
}

// Every frame a new one; besides the mean, the median, the 90th percentile and
// the slowest frame, since on a busy machine one late frame is what the user
// sees; how many tiles a frame took over from workers that were late, and
// how many frames the calling thread drew alone.
void rasterFrames(benchmark::State& state, const CoilModelPainter& painter,
                  ModelRenderer& renderer) {
    std::vector<double> ms;
    const int takenBefore = renderer.takenOverTasks();
    int alone = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        renderer.invalidate();
        benchmark::DoNotOptimize(renderer.image(painter).constBits());
        alone += renderer.lastThreads() == 1 ? 1 : 0;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p90_ms"] = at(0.9);
    state.counters["max_ms"] = ms.back();
    state.counters["taken_over"] =
        double(renderer.takenOverTasks() - takenBefore) / double(ms.size());
    // The share of frames the calling thread drew alone.
    state.counters["alone"] = double(alone) / double(ms.size());
}

void rasterProduction(benchmark::State& state, const CoilViewState& s) {
    const CoilModelPainter painter(s);
    setLabel(state, painter);
    ModelRenderer renderer;
    rasterFrames(state, painter, renderer);
}

// Every worker on every frame, whatever the load: what the choice of count saves.
void rasterAllThreads(benchmark::State& state, const CoilViewState& s) {
    const CoilModelPainter painter(s);
    setLabel(state, painter);
    ModelRenderer renderer;
    renderer.setThreads(RasterWorkers::shared().concurrency());
    rasterFrames(state, painter, renderer);
}

// The same on the calling thread alone: what the tiles gain is not parallelism only.
void rasterOneThread(benchmark::State& state, const CoilViewState& s) {
    const CoilModelPainter painter(s);
    setLabel(state, painter);
    RasterWorkers alone(0);
    ModelRenderer renderer(alone);
    rasterFrames(state, painter, renderer);
}

void drawingFrame(benchmark::State& state) {
    CoilViewState s = defaultCoil(720, 360, false);
    s.hint = QString::fromUtf8("H: winding length \u00b7 B: available radial space \u00b7 dashed: "
                               "maximum envelope \u00b7 dimensions in mm");
    QImage widget(s.size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&widget);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(widget.rect(), QColor("#f6fafc"));
        DimensionDrawingPainter(s).paint(p);
    }
}

// The console output, followed by reference and production side by side.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options)
        : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!givesCaseFigure(run))
                continue;
            const std::string& name = run.run_name.function_name;
            if (times.find(name) == times.end())
                order.push_back(name);
            times[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-30s %14s %15s %7s\n", "Case", "Reference ms", "Production ms", "Ratio");
        for (const std::string& name : order) {
            const double reference = times[name];
            const std::string prefix = name.substr(0, name.rfind('/'));
            if (name.compare(prefix.size(), std::string::npos, "/Reference") != 0)
                continue;
            const auto production = times.find(prefix + "/Production");
            if (production == times.end())
                continue;
            std::printf("%-30s %14.2f %15.2f %6.1fx\n", prefix.c_str(), reference,
                        production->second, reference / production->second);
        }
    }

private:
    std::map<std::string, double> times;
    std::vector<std::string> order; // as run
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    for (const ModelCase& c : modelCases()) {
        const std::string name = c.name;
        const CoilViewState& s = c.state;
        const auto add = [&](const std::string& variant, auto fn) {
            benchmark::RegisterBenchmark((name + variant).c_str(), fn, s)
                ->Unit(benchmark::kMillisecond);
        };
        add("/paint/Reference", paintReference);
        add("/paint/Production", paintProduction);
        add("/raster/Reference", rasterReference);
        add("/raster/Production", rasterProduction);
        add("/raster/AllThreads", rasterAllThreads);
        add("/raster/OneThread", rasterOneThread);
        add("/unchanged/Production", paintUnchanged);
    }
    benchmark::RegisterBenchmark("drawingFrame", drawingFrame)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    // Plain text: the figures are meant to be copied.
    RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
