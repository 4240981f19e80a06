#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One part of a multipart/form-data body as the client sent it.
struct FormDataPart {
    QByteArray name;
    std::optional<QByteArray> fileName; // absent when Content-Disposition has no filename
    QByteArray contentType;             // empty when the part has no Content-Type header
    QList<std::pair<QByteArray, QByteArray>> headers; // every part header, in order, as sent
    QByteArray body;
};

struct ParsedFormData {
    QList<FormDataPart> parts; // in the order they appear in the body
    QString error;             // why the body was rejected; empty when it parsed

    bool isValid() const { return error.isEmpty(); }
};

// The boundary named by a "multipart/form-data; boundary=..." header value, quoted or not.
std::optional<QByteArray> formDataBoundary(QByteArrayView contentType);

// Splits a multipart/form-data body into its parts. Text before the first boundary is ignored;
// a body without its closing boundary, or with a part that has no name, is rejected.
ParsedFormData parseFormData(QByteArrayView contentType, QByteArrayView body);
