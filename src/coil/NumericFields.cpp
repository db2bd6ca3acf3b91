#include "coil/NumericFields.h"

#include "coil/Finite.h"

#include <QJsonValue>

#include <cmath>
#include <stdexcept>

namespace coil {

double requireNumber(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !isFinite(value.toDouble()))
        throw std::runtime_error(QStringLiteral("Invalid number: %1").arg(key).toStdString());
    return value.toDouble();
}

int requireInteger(const QJsonObject& object, const QString& key, int minimum, int maximum) {
    const double v = requireNumber(object, key);
    if (v < static_cast<double>(minimum) || v > static_cast<double>(maximum) || std::floor(v) != v)
        throw std::runtime_error(QStringLiteral("Invalid integer: %1").arg(key).toStdString());
    return static_cast<int>(v);
}

bool hasFourDecimals(double x) {
    const double s = x * 10000.0;
    return std::fabs(s - std::round(s)) <= 1e-6;
}

} // namespace coil
