// The model is re-rendered on every mouse move while the user rotates it, on
// the GUI thread: a frame must stay well inside a display refresh.
#include "ReferenceRasterizer.h"
#include "view/CoilModelPainter.h"
#include "view/DimensionDrawingPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

enum Coil { ReportCoil, LargeCoil, DenseCoil };

CoilViewState coilState(Coil coil, int width, int height) {
    CoilViewState s;
    s.size = QSize(width, height);
    s.dark = true;
    switch (coil) {
    case ReportCoil: // D1 25, H 25, B 16, 1.0/1.06 wire, 3 layers of 23 turns
        s.geometry = {25.0, 25.0, 16.0, 1.0, 1.06};
        s.row.layers = 3;
        s.row.totalTurns = 69;
        break;
    case LargeCoil: // the largest helix: 500 turns in the outer layer
        s.geometry = {60.0, 100.0, 10.0, 0.16, 0.2};
        s.row.layers = 40;
        s.row.totalTurns = 20000;
        break;
    case DenseCoil: // the same coil drawn close up
        s.geometry = {60.0, 100.0, 10.0, 0.16, 0.2};
        s.row.layers = 40;
        s.row.totalTurns = 20000;
        s.zoom = 3.0;
        break;
    }
    return s;
}

void setLabels(benchmark::State& state, const CoilModelPainter& painter) {
    state.SetLabel(std::to_string(painter.layout().imageWidth) + "x" +
                   std::to_string(painter.layout().imageHeight) + " image, J " +
                   std::to_string(painter.layout().modelledTurns));
}

// The supersampled model image alone, production rasterizer.
void modelImage(benchmark::State& state) {
    const CoilViewState s =
        coilState(Coil(state.range(0)), int(state.range(1)), int(state.range(2)));
    const CoilModelPainter painter(s);
    setLabels(state, painter);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.renderImage());
}

// The same frame with the plain bounding-box rasterizer.
void modelImageReference(benchmark::State& state) {
    const CoilViewState s =
        coilState(Coil(state.range(0)), int(state.range(1)), int(state.range(2)));
    const CoilModelPainter painter(s);
    setLabels(state, painter);
    for (auto _ : state)
        benchmark::DoNotOptimize(referenceModelImage(painter));
}

// A whole widget frame while rotating: image, smooth downscale and texts.
void modelFrame(benchmark::State& state) {
    CoilViewState s = coilState(Coil(state.range(0)), int(state.range(1)), int(state.range(2)));
    s.hint = QStringLiteral("Drag to rotate \u00b7 wheel to zoom \u00b7 double-click to reset.");
    QImage widget(s.size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.yaw += 0.5;
        QPainter p(&widget);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(widget.rect(), QColor("#192a32"));
        CoilModelPainter(s).paint(p);
    }
}

void drawingFrame(benchmark::State& state) {
    CoilViewState s = coilState(ReportCoil, 720, 360);
    s.dark = false;
    QImage widget(s.size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&widget);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(widget.rect(), QColor("#f6fafc"));
        DimensionDrawingPainter(s).paint(p);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({ReportCoil, 720, 440});
    b->Args({ReportCoil, 900, 450});
    b->Args({LargeCoil, 900, 450});
    b->Args({DenseCoil, 900, 450});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(modelImage)->Apply(sizes);
BENCHMARK(modelImageReference)->Apply(sizes);
BENCHMARK(modelFrame)->Apply(sizes);
BENCHMARK(drawingFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
