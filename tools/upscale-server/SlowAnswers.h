#pragma once

#include <QByteArray>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <chrono>

// Keeps a responder past its handler. When the client hangs up first, the server deletes the
// connection's socket, to which the responder holds only a raw pointer; the guard tells whether
// writing is still safe.
class PendingResponse {
public:
    explicit PendingResponse(QHttpServerResponder &&responder)
        : m_responder(std::move(responder)), m_socket(m_responder.socket())
    {}

    QHttpServerResponder *responder() { return m_socket ? &m_responder : nullptr; }

private:
    QHttpServerResponder m_responder;
    QPointer<QTcpSocket> m_socket;
};

// Answers 200 with `body`, its length declared, but sends the body one byte every `interval`,
// so that bytes keep moving while the whole takes ages. Stops when the client hangs up.
void trickleAnswer(QHttpServerResponder &&responder, const QByteArray &contentType,
                   const QByteArray &body, std::chrono::milliseconds interval);

// Answers 200 with a body whose length is not declared and that goes on, as fast as the client
// takes it, until the client hangs up or `limit` bytes are out. The body begins like a JPEG.
void streamEndlessAnswer(QHttpServerResponder &&responder, qint64 limit);
