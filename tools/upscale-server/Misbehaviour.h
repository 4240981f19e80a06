#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

// Ways the upscale service can be told to answer badly, so that its clients can be tested against
// what a real service may do on a bad day. Requests are still checked as usual; the misbehaviour
// shapes only the answer to an acceptable upload and the result it points at.
struct Misbehaviour {
    enum class Mode {
        None,
        Delay,           // answers the upload only after `delay`
        Status500,       // status 500 with a good body whose result_url works
        EmptyBody,       // status 200 with no body
        NotUtf8,         // status 200, a JSON-shaped body with bytes that are not UTF-8
        NotJson,         // status 200, "<html>busy</html>"
        JsonArray,       // status 200, ["x"]
        ResultUrlNumber, // status 200, {"result_url": 42}
        ResultNotImage,  // the result_url serves "not an image"
        TruncatedResult, // the result_url declares the full length, sends part, then hangs up
        HugeDimensions,  // the result_url serves a small JPEG whose header claims 60000x60000
        TrickleAnswer,   // the upload's answer goes out one byte every `delay`
        TrickleResult,   // the result_url serves the result one byte every `delay`
        OversizeResult,  // the result_url serves bytes without a declared length until the client
                         // hangs up (4 GiB at most)
        OversizeAnswer,  // the upload's answer is such an endless body
        ResultUrlFile,   // result_url is a file: address of the enlarged JPEG on this machine
        ResultUrlData,   // result_url is a data: address holding the enlarged JPEG
        RedirectToFile,  // the result_url answers 302 to a file: address of the enlarged JPEG,
                         // with the JPEG as its body too
    };

    Mode mode = Mode::None;
    // Mode::Delay: the wait before answering; the trickles: the pause between bytes.
    std::chrono::milliseconds delay{0};

    friend bool operator==(const Misbehaviour &, const Misbehaviour &) = default;

    // Reads the command-line spelling: "none", "delay=MS", "trickle-answer=MS", "status500",
    // "empty-body", ...
    static std::optional<Misbehaviour> fromString(QStringView text);
    // Every spelling fromString() accepts, for help texts.
    static QString spellings();
};
