#pragma once

#include <QUrl>

#include <optional>

// Handing an address to whatever program the desktop has for its scheme, as the phone's
// application object opens URLs. Addresses go through the installed opener; the desktop's is the
// default, tests install one that records.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Whether some program is there to open `url`.
    virtual bool canOpenUrl(const QUrl &url) = 0;
    // Hands `url` over without waiting for the program; false when it could not be handed over.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The desktop's programs, as its XDG scheme-handler database names them.
class DesktopUrlOpener final : public UrlOpener {
public:
    // True exactly when the desktop names a handler for the scheme.
    bool canOpenUrl(const QUrl &url) override;
    bool openUrl(const QUrl &url) override;
};

namespace UrlOpening {

// The installed opener (the desktop's while none is installed).
UrlOpener &opener();
// Makes `opener` the one every address goes to; nullptr restores the desktop's. Returns the one
// installed before (nullptr for the desktop's).
UrlOpener *setOpener(UrlOpener *opener);

// Whether the desktop names a program for `scheme` ("x-scheme-handler/SCHEME" in its XDG
// database, asked through xdg-mime); none when it cannot be asked.
std::optional<bool> desktopHasSchemeHandler(const QString &scheme);

} // namespace UrlOpening
