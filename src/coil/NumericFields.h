#pragma once

#include <QJsonObject>
#include <QString>

namespace coil {

// Throw std::runtime_error "Invalid number: <key>" / "Invalid integer: <key>".
double requireNumber(const QJsonObject& object, const QString& key);
int requireInteger(const QJsonObject& object, const QString& key, int minimum, int maximum);

// At most four decimal places (0.1 um resolution).
bool hasFourDecimals(double x);

} // namespace coil
