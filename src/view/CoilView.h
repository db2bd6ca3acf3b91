#pragma once

#include "coil/CoilGeometry.h"
#include "coil/Winding.h"
#include "view/CoilViewState.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class ModelRenderer;

// Shows the selected coil as a dimensioned drawing (interactive = false)
// or as a rotatable shaded 3D model (interactive = true).
class CoilView : public QWidget {
    Q_OBJECT
public:
    explicit CoilView(bool interactive, QWidget* parent = nullptr);
    ~CoilView() override;

    void setCoil(const coil::CoilGeometry& geometry, const coil::LayerResult& row,
                 bool singleLayer);
    void setMessage(const QString& text);
    void setTexts(const QString& hint, const QString& simplifiedSuffix);
    void resetCamera();
    void setDarkBackground(bool dark);

    bool isInteractive() const { return interactive; }
    bool hasCoil() const { return coilShown; }
    bool isSingleLayer() const { return single; }
    bool isDark() const { return dark; }
    const coil::CoilGeometry& geometry() const { return coilGeometry; }
    const coil::LayerResult& row() const { return coilRow; }
    double yaw() const { return cameraYaw; }
    double pitch() const { return cameraPitch; }
    double zoom() const { return cameraZoom; }
    QString hint() const { return hintText; }
    QString simplifiedSuffix() const { return suffixText; }
    QString message() const { return messageText; }
    // What the painters read, with the current widget size and pixel ratio.
    CoilViewState paintState() const;
    // Model frames rasterized so far (a repaint of an unchanged frame reuses the last one).
    int renderedFrames() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPlaceholder(QPainter& painter);

    const bool interactive;
    bool coilShown = false;
    bool single = false;
    bool dark = false;
    coil::CoilGeometry coilGeometry;
    coil::LayerResult coilRow;
    double cameraYaw = -28.0;
    double cameraPitch = 24.0;
    double cameraZoom = 1.0;
    QPoint lastMouse;
    QString hintText;
    QString suffixText;
    QString messageText;
    std::unique_ptr<ModelRenderer> renderer; // model mode: buffers and the last frame
};
