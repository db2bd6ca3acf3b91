#include "view/ViewNumbers.h"

QString viewNumber(double value) {
    // QString::number is locale independent: it never picks up QLocale::setDefault.
    return QString::number(value, 'g', 6);
}
