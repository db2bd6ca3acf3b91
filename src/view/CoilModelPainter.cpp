#include "view/CoilModelPainter.h"

#include "view/CoilModelScene.h"
#include "view/DepthRasterizer.h"
#include "view/ViewNumbers.h"

#include <QPainter>
#include <QRectF>

#include <limits>
#include <vector>

CoilModelPainter::CoilModelPainter(const CoilViewState& viewState)
    : state(viewState)
    , frameLayout(modelLayout(viewState)) {}

RasterFrame CoilModelPainter::frame() const {
    RasterFrame f;
    f.imageWidth = frameLayout.imageWidth;
    f.imageHeight = frameLayout.imageHeight;
    f.widgetWidth = state.size.width();
    f.widgetHeight = state.size.height();
    f.pixelsPerMm = frameLayout.pixelsPerMm;
    f.supersampling = frameLayout.supersampling;
    f.light = modelLightDirection();
    f.halfVector = modelHalfVector();
    return f;
}

QColor CoilModelPainter::background() const {
    return QColor(state.dark ? "#192a32" : "#f6fafc");
}

QColor CoilModelPainter::textColour() const {
    return QColor(state.dark ? "#bdd0d9" : "#37657a");
}

QString CoilModelPainter::caption() const {
    const coil::CoilGeometry& g = state.geometry;
    const double outer = g.formerMm + 2.0 * state.row.layers * g.insulatedMm;
    const QString suffix =
        frameLayout.simplified ? QStringLiteral(" \u00b7 ") + state.simplifiedSuffix : QString();
    return QStringLiteral("D1 %1 mm   H %2 mm   Dext %3 mm\nN %4%5")
        .arg(viewNumber(g.formerMm), viewNumber(g.lengthMm), viewNumber(outer),
             QString::number(state.row.totalTurns), suffix);
}

QImage CoilModelPainter::blankImage() const {
    QImage image(frameLayout.imageWidth, frameLayout.imageHeight, QImage::Format_RGB32);
    image.fill(background());
    return image;
}

void CoilModelPainter::buildScene(TriangleSink& sink) const {
    CoilModelScene(frameLayout, sink).build();
}

QImage CoilModelPainter::renderImage() const {
    QImage image = blankImage();
    std::vector<float> depth(std::size_t(frameLayout.imageWidth) * frameLayout.imageHeight,
                             -std::numeric_limits<float>::infinity());
    DepthRasterizer rasterizer(image, depth.data(), frame());
    buildScene(rasterizer);
    return image;
}

void CoilModelPainter::paint(QPainter& painter) const {
    const double w = state.size.width();
    const double h = state.size.height();

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0.0, 0.0, w, h), renderImage());
    painter.restore();

    painter.setPen(textColour());
    painter.drawText(QRectF(15.0, 12.0, w - 30.0, 45.0), Qt::AlignLeft | Qt::AlignTop, caption());
    painter.drawText(QRectF(15.0, h - 45.0, w - 30.0, 40.0), Qt::AlignCenter | Qt::TextWordWrap,
                     state.hint);
}
