#pragma once

#include <QString>

// A failure as callers see it: where it comes from, a code within that domain, and a sentence
// that may be shown or printed.
struct Error {
    QString domain;
    int code = 0;
    QString localizedDescription;

    friend bool operator==(const Error &, const Error &) = default;
};
