#include "view/RasterFrame.h"

#include "view/CoilModelScene.h"

QVector3D modelLightDirection() {
    return QVector3D(-0.3f, 0.6f, 1.0f).normalized();
}

QVector3D modelHalfVector() {
    return (modelLightDirection() + QVector3D(0.0f, 0.0f, 1.0f)).normalized();
}

void TriangleSink::addHelix(const CoilModelScene& scene) {
    scene.drawHelix();
}
