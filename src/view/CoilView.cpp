/*
 * Holds the coil, texts and camera of one view and redraws from them on demand. Setters and mouse
 * handlers only store values and call update(); paintEvent later copies them into a CoilViewState
 * and hands it to the model painter in interactive mode, or to the dimension drawing otherwise.
 * Coil and message exclude each other through coilShown: whichever setter ran last decides what
 * appears.
 */
#include "view/CoilView.h"

#include "view/CoilModelPainter.h"
#include "view/DimensionDrawingPainter.h"
#include "view/ModelRenderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// These repeat the initial camera values in the headers; change them together, or a reset lands on
// a different view from the first one shown.
constexpr double defaultYaw = -28.0;
constexpr double defaultPitch = 24.0;
constexpr double defaultZoom = 1.0;

// A row the painters can draw: at least one turn, and one layer to divide by.
bool drawableRow(const coil::LayerResult& row, bool singleLayer) {
    return row.totalTurns >= 1 && (singleLayer || row.layers >= 1);
}

} // namespace

CoilView::CoilView(bool interactiveMode, QWidget* parent)
    : QWidget(parent)
    , interactive(interactiveMode) {
    setMinimumSize(300, 250);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every paint covers the whole widget: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (interactive) {
        setCursor(Qt::OpenHandCursor);
        // Exists only in interactive mode, so code outside that mode must check it for null, as
        // renderedFrames does.
        renderer = std::make_unique<ModelRenderer>();
    }
}

// Defined here because the header only forward-declares ModelRenderer, and unique_ptr needs the
// complete type to delete it.
CoilView::~CoilView() = default;

// The setters repaint only when what they store differs: the owner pushes the
// same coil again after every edit of the form and every language switch.
void CoilView::setCoil(const coil::CoilGeometry& geometry, const coil::LayerResult& row,
                       bool singleLayer) {
    // Testing coilShown first lets the same coil come back after a message has replaced it.
    if (coilShown && single == singleLayer && coilGeometry == geometry && coilRow == row)
        return;
    coilGeometry = geometry;
    coilRow = row;
    single = singleLayer;
    coilShown = true;
    update();
}

void CoilView::setMessage(const QString& text) {
    if (!coilShown && messageText == text)
        return;
    messageText = text;
    // The stored geometry and row stay as they were; only this flag says that they are no longer
    // on show.
    coilShown = false;
    update();
}

void CoilView::setTexts(const QString& hint, const QString& simplifiedSuffix) {
    if (hintText == hint && suffixText == simplifiedSuffix)
        return;
    hintText = hint;
    suffixText = simplifiedSuffix;
    update();
}

void CoilView::resetCamera() {
    cameraYaw = defaultYaw;
    cameraPitch = defaultPitch;
    cameraZoom = defaultZoom;
    update();
}

void CoilView::setDarkBackground(bool darkBackground) {
    if (dark == darkBackground)
        return;
    dark = darkBackground;
    update();
}

CoilViewState CoilView::paintState() const {
    CoilViewState state;
    state.geometry = coilGeometry;
    state.row = coilRow;
    state.singleLayer = single;
    state.dark = dark;
    state.yaw = cameraYaw;
    state.pitch = cameraPitch;
    state.zoom = cameraZoom;
    state.hint = hintText;
    state.simplifiedSuffix = suffixText;
    state.size = size();
    state.devicePixelRatio = devicePixelRatioF();
    return state;
}

int CoilView::renderedFrames() const {
    return renderer ? renderer->renderedFrames() : 0;
}

void CoilView::mousePressEvent(QMouseEvent* event) {
    // Start point of a drag; without it the first move would turn the model by the distance from
    // an older position.
    lastMouse = event->position().toPoint();
}

void CoilView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Deliberately not the base behaviour, which would treat it as a press.
    Q_UNUSED(event);
    if (interactive)
        resetCamera();
}

void CoilView::mouseMoveEvent(QMouseEvent* event) {
    if (!interactive || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    const int dx = p.x() - lastMouse.x();
    const int dy = p.y() - lastMouse.y();
    lastMouse = p;
    cameraYaw += 0.5 * dx;
    // Half a degree per pixel: dragging down 200 px from 24 would give 124 and stops at 89, short
    // of looking straight along the vertical. Yaw may grow without limit.
    cameraPitch = std::clamp(cameraPitch + 0.5 * dy, -89.0, 89.0);
    update();
}

void CoilView::wheelEvent(QWheelEvent* event) {
    if (!interactive) {
        // Leave the wheel to an enclosing scroll area.
        event->ignore();
        return;
    }
    // The power makes equal steps up and down cancel out within the limits: a delta of 120
    // multiplies the zoom by about 1.127, one of -120 divides it by the same.
    cameraZoom = std::clamp(cameraZoom * std::pow(1.001, event->angleDelta().y()), 0.25, 3.0);
    update();
    event->accept();
}

void CoilView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Must come first and cover everything, since the opaque-paint attribute stops Qt from
    // clearing the old contents.
    painter.fillRect(rect(), QColor(dark ? "#192a32" : "#f6fafc"));

    if (!coilShown || !drawableRow(coilRow, single)) {
        paintPlaceholder(painter);
        return;
    }
    const CoilViewState state = paintState();
    if (interactive)
        CoilModelPainter(state).paint(painter, *renderer);
    else
        DimensionDrawingPainter(state).paint(painter);
}

void CoilView::paintPlaceholder(QPainter& painter) {
    painter.setPen(QColor(dark ? "#bdd0d9" : "#536779"));
    const QString text = messageText.isEmpty() ? QStringLiteral("\u2014") : messageText;
    painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, text);
}
