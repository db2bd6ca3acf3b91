#pragma once

#include <QObject>

// On a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2): both views paint
// twice the pixels and look like the plain-screen picture.
class HiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void twiceThePixels_data();
    void twiceThePixels();
};
