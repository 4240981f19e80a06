#pragma once

#include <QString>
#include <QUrl>

class UrlOpener;

// What the app's own share sheet can do with a text. The phone's activity sheet offers whatever
// the device has; the desktop has no such sheet, so ours offers copying and mailing.
namespace ShareActivities {

// Puts `text` on the clipboard.
void copy(const QString &text);

// "mailto:?body=" with every byte of `text` but the unreserved ones percent-encoded, line feeds
// too, so that the body decodes to exactly `text`.
QUrl mailAddress(const QString &text);

// Hands the mail address to `opener`; false when it could not be handed over.
bool mail(const QString &text, UrlOpener &opener);

} // namespace ShareActivities
