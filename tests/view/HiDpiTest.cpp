#include "HiDpiTest.h"

#include "ReferenceRasterizer.h"
#include "ViewTestScenes.h"
#include "view/CoilModelPainter.h"
#include "view/CoilView.h"
#include "view/DimensionDrawingPainter.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// What the widget paints on a plain screen, painted into an image.
QImage plainPicture(const CoilViewState& state, bool interactive, const QFont& font) {
    QImage image(state.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(state.dark ? "#192a32" : "#f6fafc"));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    if (interactive)
        CoilModelPainter(state).paint(painter);
    else
        DimensionDrawingPainter(state).paint(painter);
    return image;
}

// Mean difference per colour channel, 0 .. 255.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

void HiDpiTest::initTestCase() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0); // run with QT_SCALE_FACTOR=2
}

void HiDpiTest::twiceThePixels_data() {
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("dark");
    QTest::newRow("drawing") << false << false;
    QTest::newRow("model") << true << false;
    QTest::newRow("model, dark") << true << true;
}

void HiDpiTest::twiceThePixels() {
    QFETCH(bool, interactive);
    QFETCH(bool, dark);

    CoilView view(interactive);
    view.resize(500, 320);
    view.setDarkBackground(dark);
    const CoilViewState coil = scenes::reportCoil(0, 0);
    view.setCoil(coil.geometry, coil.row, false);
    view.setTexts(QStringLiteral("hint line"), QStringLiteral("simplified envelope"));
    const QImage grabbed = view.grab().toImage();
    QCOMPARE(grabbed.size(), QSize(1000, 640));
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);

    CoilViewState state = view.paintState();
    QCOMPARE(state.devicePixelRatio, 2.0);
    if (interactive) {
        // The model is rasterized with twice the image pixels in each direction,
        // still pixel for pixel the reference rasterizer's picture.
        const CoilModelPainter dense(state);
        CoilViewState plainState = state;
        plainState.devicePixelRatio = 1.0;
        const CoilModelPainter plain(plainState);
        QCOMPARE(dense.layout().imageWidth, 2 * plain.layout().imageWidth);
        QCOMPARE(dense.layout().imageHeight, 2 * plain.layout().imageHeight);
        QCOMPARE(dense.renderImage(), referenceModelImage(dense));
    }

    // Same look: brought down to the widget's size it is the plain picture, up
    // to the finer edges and text.
    state.devicePixelRatio = 1.0;
    const QImage plain = plainPicture(state, interactive, view.font());
    QImage down = grabbed.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(plain.format());
    down.setDevicePixelRatio(1.0);
    const double difference = meanDifference(down, plain);
    QVERIFY2(difference < 2.5, qPrintable(QString::number(difference)));
    // And it is not merely the plain picture enlarged: scaled up, that one
    // differs from it clearly more than the finer picture, brought down,
    // differs from the plain one.
    const QImage up = plain.scaled(grabbed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(plain.format());
    QImage dense = grabbed.convertToFormat(plain.format());
    dense.setDevicePixelRatio(1.0);
    const double enlarged = meanDifference(up, dense);
    QVERIFY2(enlarged > 1.5 * difference,
             qPrintable(QStringLiteral("%1 %2").arg(enlarged).arg(difference)));
    if (!qEnvironmentVariableIsEmpty("HELIVANE_VIEW_PICTURES")) {
        const QString folder = qEnvironmentVariable("HELIVANE_VIEW_PICTURES");
        const QString name = QTest::currentDataTag();
        grabbed.save(folder + QStringLiteral("/%1 2x.png").arg(name));
        plain.save(folder + QStringLiteral("/%1 1x.png").arg(name));
    }
}
