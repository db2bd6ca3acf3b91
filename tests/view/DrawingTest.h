/*
 * Declares tests that Qt Test finds as private slots and runs in this order, each _data slot
 * feeding the test it names.
 */
#pragma once

#include <QObject>

// The dimensioned section drawing.
class DrawingTest : public QObject {
    Q_OBJECT
private slots:
    void reportCoilLayout();
    void reportCoilRecorded();
    void reportCoilImage();
    void separators_data();
    void separators();
    void placement_data();
    void placement();
    void numberText_data();
    void numberText();
    void labelsIgnoreLanguage();
    void hintFitsItsBox_data();
    void hintFitsItsBox();
};
