#include "DoubleDescription.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Above this every double is an integer that may need rounding to be printed in full, so the
// phone platform switches to exponent form there.
constexpr double largestPlainValue = 9007199254740992.0; // 2^53
constexpr int smallestPlainExponent = -4;

} // namespace

QString doubleDescription(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    const QString sign = std::signbit(value) ? QStringLiteral("-") : QString();
    if (std::isinf(value))
        return sign + QStringLiteral("inf");
    if (value == 0)
        return sign + QStringLiteral("0.0");

    // Shortest round-trip digits in scientific form, "d.ddde-XX", taken apart into the digits
    // and the power of ten of the first one.
    char buffer[64];
    const double magnitude = std::fabs(value);
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer), magnitude,
                                       std::chars_format::scientific);
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    const size_t exponentMark = text.find('e');
    std::string digits(1, text.front());
    if (exponentMark > 1)
        digits.append(text.substr(2, exponentMark - 2));
    int exponent = 0;
    const std::string_view exponentText = text.substr(exponentMark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    const int digitCount = int(digits.size());

    std::string out;
    if (exponent < smallestPlainExponent || magnitude > largestPlainValue) {
        out = digits.substr(0, 1);
        if (digitCount > 1)
            out += '.' + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        const int shown = std::abs(exponent);
        if (shown < 10)
            out += '0';
        out += std::to_string(shown);
    } else if (exponent < 0) {
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (exponent + 1 < digitCount) {
        out = digits.substr(0, size_t(exponent + 1)) + '.' + digits.substr(size_t(exponent + 1));
    } else {
        out = digits + std::string(size_t(exponent + 1 - digitCount), '0') + ".0";
    }
    return sign + QString::fromLatin1(out.data(), qsizetype(out.size()));
}
