#include "SlowAnswers.h"

#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

using Status = QHttpServerResponder::StatusCode;

void trickleAnswer(QHttpServerResponder &&responder, const QByteArray &contentType,
                   const QByteArray &body, std::chrono::milliseconds interval)
{
    auto pending = std::make_shared<PendingResponse>(std::move(responder));
    QHttpServerResponder *writer = pending->responder();
    if (writer == nullptr || body.isEmpty())
        return;
    writer->writeStatusLine(Status::Ok);
    writer->writeHeader("Content-Type"_ba, contentType);
    writer->writeHeader("Content-Length"_ba, QByteArray::number(body.size()));
    writer->writeBody(body.first(1));
    // A child of the socket, so it stops with the connection.
    auto *timer = new QTimer(writer->socket());
    QObject::connect(timer, &QTimer::timeout, timer,
                     [pending, body, timer, sent = qsizetype(1)]() mutable {
                         QHttpServerResponder *writer = pending->responder();
                         if (writer == nullptr || sent == body.size()) {
                             timer->deleteLater();
                             return;
                         }
                         writer->writeBody(body.constData() + sent, 1);
                         ++sent;
                     });
    timer->start(interval);
}

void streamEndlessAnswer(QHttpServerResponder &&responder, qint64 limit)
{
    responder.writeStatusLine(Status::Ok);
    responder.writeHeader("Content-Type"_ba, "image/jpeg"_ba);
    responder.writeHeader("Connection"_ba, "close"_ba);
    // A JPEG's start of image, then filler: it never ends as a JPEG must.
    responder.writeBody("\xFF\xD8"_ba);
    QTcpSocket *socket = responder.socket();
    const QByteArray chunk(256 * 1024, '\xAB');
    auto sent = std::make_shared<qint64>(0);
    // Only a few chunks wait in the socket at a time, so the server's memory stays flat too. The
    // socket is the connection's context: nothing runs once the client has hung up.
    auto refill = [socket, chunk, limit, sent] {
        while (*sent < limit && socket->bytesToWrite() < 4 * chunk.size()) {
            socket->write(chunk);
            *sent += chunk.size();
        }
        if (*sent >= limit)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}
