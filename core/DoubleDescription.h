#pragma once

#include <QString>

// A double written the way the phone platform prints one: the fewest digits that read back as
// the same value, always with a fractional part ("1024.0", "0.9"), and in exponent form below
// 0.0001 or above 2^53 ("1.3877787807814457e-16", "1e+16").
QString doubleDescription(double value);
