#include "view/CoilModelPainter.h"
#include "view/FittedText.h"

#include "view/CoilModelScene.h"
#include "view/ModelRenderer.h"
#include "view/ViewNumbers.h"

#include <QPainter>
#include <QRectF>

CoilModelPainter::CoilModelPainter(const CoilViewState& state)
    : viewState(state)
    , frameLayout(modelLayout(state)) {}

RasterFrame CoilModelPainter::frame() const {
    RasterFrame f;
    f.imageWidth = frameLayout.imageWidth;
    f.imageHeight = frameLayout.imageHeight;
    f.widgetWidth = viewState.size.width();
    f.widgetHeight = viewState.size.height();
    f.pixelsPerMm = frameLayout.pixelsPerMm;
    f.supersampling = frameLayout.pixelScale;
    f.light = modelLightDirection();
    f.halfVector = modelHalfVector();
    return f;
}

QColor CoilModelPainter::background() const {
    return QColor(viewState.dark ? "#192a32" : "#f6fafc");
}

QColor CoilModelPainter::textColour() const {
    return QColor(viewState.dark ? "#bdd0d9" : "#37657a");
}

QString CoilModelPainter::caption() const {
    const coil::CoilGeometry& g = viewState.geometry;
    const double outer = g.formerMm + 2.0 * viewState.row.layers * g.insulatedMm;
    const QString suffix = frameLayout.simplified
                               ? QStringLiteral(" \u00b7 ") + viewState.simplifiedSuffix
                               : QString();
    return QStringLiteral("D1 %1 mm   H %2 mm   Dext %3 mm\nN %4%5")
        .arg(viewNumber(g.formerMm), viewNumber(g.lengthMm), viewNumber(outer),
             QString::number(viewState.row.totalTurns), suffix);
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
    ModelRenderer renderer;
    return renderer.image(*this);
}

void CoilModelPainter::paint(QPainter& painter) const {
    ModelRenderer renderer;
    paint(painter, renderer);
}

void CoilModelPainter::paint(QPainter& painter, ModelRenderer& renderer) const {
    renderer.paint(painter, *this);
}

void CoilModelPainter::paintTexts(QPainter& painter) const {
    const double w = viewState.size.width();
    const double h = viewState.size.height();
    painter.setPen(textColour());
    painter.drawText(QRectF(15.0, 12.0, w - 30.0, 45.0), Qt::AlignLeft | Qt::AlignTop, caption());
    drawFittedText(painter, QRectF(15.0, h - 45.0, w - 30.0, 40.0), Qt::AlignCenter,
                   viewState.hint);
}
