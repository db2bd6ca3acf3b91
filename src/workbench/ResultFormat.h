#pragma once

#include "coil/Winding.h"

#include <QLocale>
#include <QString>

// The one-line metrics under the 3D model for the selected row: inductance
// in mH from 1000 uH up, in uH below; five significant digits throughout.
QString heroMetricsText(const QLocale& locale, const coil::LayerResult& row);
