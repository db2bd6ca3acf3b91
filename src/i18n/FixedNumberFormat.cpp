#include "i18n/FixedNumberFormat.h"

#include "i18n/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int MAX_DECIMALS = 6;
// Below this, value * 10^decimals rounded fits 64 bits for every precision handled.
constexpr double DIRECT_LIMIT = 1e12;
constexpr std::uint64_t POWERS_OF_TEN[MAX_DECIMALS + 1] = {1,     10,     100,    1000,
                                                           10000, 100000, 1000000};

// Texts the direct road is checked against when a language is set up.
constexpr double PROBES[] = {0.0,       0.5,      1.25,        9.99995,     1234.0,
                             12345.678, 99999.99, 1234567.891, 987654321.5, 0.000049};

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Wide;

// value * 10^decimals rounded half away from zero from the exact binary value,
// as the toolkit's fixed-precision conversion rounds.
std::uint64_t scaledRounded(double value, int decimals) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponentBits = int((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074;
    if (exponentBits != 0) {
        mantissa |= std::uint64_t(1) << 52;
        exponent = exponentBits - 1075;
    }
    const Wide scaled = Wide(mantissa) * POWERS_OF_TEN[decimals];
    if (exponent >= 0)
        return std::uint64_t(scaled << exponent); // below the limit: no overflow
    const int shift = -exponent;
    if (shift >= 127)
        return 0; // far below half a unit of the last place
    const Wide quotient = scaled >> shift;
    const Wide remainder = scaled & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    return std::uint64_t(quotient) + (remainder >= half ? 1 : 0);
}
#endif

} // namespace

FixedNumberFormat::FixedNumberFormat(const QLocale& locale)
    : locale(locale) {
#ifdef __SIZEOF_INT128__
    const QString zero = locale.zeroDigit();
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (zero != QLatin1String("0") || point.size() != 1 || group.size() != 1)
        return;
    decimalPoint = point.front();
    if (!locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)) {
        groupSeparator = group.front();
        groupFourDigits = localeNumber(locale, 1234.0, 'f', 0).size() == 5;
    }
    direct = true;
    // Whatever the locale data holds, the direct road must agree with the
    // general one; otherwise this language always takes the general road.
    for (double probe : PROBES) {
        for (int decimals : {0, 2, 4, 6}) {
            QString text;
            if (!formatDirectly(probe, decimals, text) ||
                text != localeNumber(locale, probe, 'f', decimals)) {
                direct = false;
                return;
            }
        }
    }
#endif
}

QString FixedNumberFormat::operator()(double value, int decimals) const {
    QString text;
    if (direct && formatDirectly(value, decimals, text))
        return text;
    return localeNumber(locale, value, 'f', decimals);
}

bool FixedNumberFormat::formatDirectly(double value, int decimals, QString& text) const {
#ifdef __SIZEOF_INT128__
    // Negative numbers (and a negative zero) keep the general road.
    if (!(value >= 0.0) || std::signbit(value) || !(value < DIRECT_LIMIT) || decimals < 0 ||
        decimals > MAX_DECIMALS)
        return false;
    const std::uint64_t scaled = scaledRounded(value, decimals);
    std::uint64_t integer = scaled / POWERS_OF_TEN[decimals];
    std::uint64_t fraction = scaled % POWERS_OF_TEN[decimals];

    char16_t digits[24];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    const bool grouped = !groupSeparator.isNull() && (count > 4 || (count == 4 && groupFourDigits));

    char16_t buffer[48];
    int length = 0;
    for (int i = count - 1; i >= 0; --i) {
        buffer[length++] = digits[i];
        if (grouped && i > 0 && i % 3 == 0)
            buffer[length++] = groupSeparator.unicode();
    }
    if (decimals > 0) {
        buffer[length++] = decimalPoint.unicode();
        for (int i = decimals - 1; i >= 0; --i) {
            buffer[length + i] = char16_t(u'0' + fraction % 10);
            fraction /= 10;
        }
        length += decimals;
    }
    text = QString(reinterpret_cast<const QChar*>(buffer), length);
    return true;
#else
    Q_UNUSED(value);
    Q_UNUSED(decimals);
    Q_UNUSED(text);
    return false;
#endif
}
