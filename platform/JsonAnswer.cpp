#include "JsonAnswer.h"

#include "HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

Error failure(int code, const QString &description)
{
    return Error{QString::fromLatin1(JsonAnswer::errorDomain), code, description};
}

} // namespace

std::variant<QVariant, Error> JsonAnswer::decoded(const HttpAnswer &answer)
{
    if (answer.error)
        return *answer.error;
    if (answer.status < 200 || answer.status > 299) {
        return failure(
            answer.status,
            QStringLiteral("Response status code was unacceptable: %1.").arg(answer.status));
    }
    if (!answer.body || answer.body->isEmpty())
        return failure(0, QStringLiteral("The response had no data to read as JSON."));
    // Qt parses only an object or an array at the top; wrapping the body in an array lets a lone
    // string, number or null through as well.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + *answer.body + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return failure(1, QStringLiteral("The data couldn’t be read as JSON: %1.")
                              .arg(error.error != QJsonParseError::NoError
                                       ? error.errorString()
                                       : QStringLiteral("more than one value")));
    }
    return document.array().first().toVariant();
}
