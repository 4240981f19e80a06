#pragma once

#include "TestBed.h"
#include "UpscaleServer.h"

#include <optional>

// Fresh storage beside a local upscale service on a free port of 127.0.0.1 that takes `apiKey`.
// A test stops the service by resetting `server`.
struct UpscaleServiceBed : StorageBed {
    static inline const QString apiKey =
        QStringLiteral("testkey0000000000000000000000000000000000000000001");

    std::optional<UpscaleServer> server{std::in_place, UpscaleServerOptions{apiKey, {}}};
    // The port it listens on; 0 when it cannot listen (server->errorString() says why).
    quint16 port = server->listen();

    UpscaleEndpoint endpoint(std::chrono::milliseconds timeout) const
    {
        return {QUrl(server->baseAddress()), apiKey, timeout};
    }
};
