#pragma once

#include "Error.h"

#include <QVariant>

#include <variant>

struct HttpAnswer;

// An HTTP answer read as JSON, as the phone's HTTP client hands it over: the decoded value (any
// top-level value, not only an object or an array, with JSON's null as a null QVariant of type
// std::nullptr_t), or the failure: the transfer's own error, a status outside 200-299, no body, or
// a body that is no JSON.
namespace JsonAnswer {

inline constexpr const char *errorDomain = "JsonAnswer";

std::variant<QVariant, Error> decoded(const HttpAnswer &answer);

} // namespace JsonAnswer
