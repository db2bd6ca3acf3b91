#pragma once

#include <QComboBox>

// The language picker: a combo box of the languages' own names whose size
// hint leaves its Han names unshaped. Shaping "简体中文" loads the system's
// CJK face, the largest font a start would otherwise read, only to learn a
// width no greater than one em a character. The hint is the toolkit's own
// with that bound in place of the measured width: never narrower, and the
// same when another name is the widest (as the languages' names are).
class LanguagePicker : public QComboBox {
public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
