#pragma once

#include "coil/CoilGeometry.h"
#include "coil/Winding.h"
#include "view/CoilViewState.h"

#include <QPoint>
#include <QString>
#include <QWidget>

// Shows the selected coil as a dimensioned drawing (interactive = false)
// or as a rotatable shaded 3D model (interactive = true).
class CoilView : public QWidget {
    Q_OBJECT
public:
    explicit CoilView(bool interactive, QWidget* parent = nullptr);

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
    // What the painters read, with the current widget size.
    CoilViewState paintState() const;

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
};
