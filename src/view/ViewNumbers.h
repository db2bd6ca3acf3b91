#pragma once

#include <QString>

// Number text of the drawing and model labels: 6 significant digits, trailing
// zeros dropped, always a decimal point whatever the UI language.
QString viewNumber(double value);
