/*
 * Copies a text to the clipboard or turns it into a mail address for the installed URL opener.
 */
#include "ShareActivities.h"

#include "UrlOpening.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ShareActivities {

void copy(const QString &text)
{
    // Needs the QGuiApplication to exist.
    QGuiApplication::clipboard()->setText(text);
}

QUrl mailAddress(const QString &text)
{
    // Strict mode parses the escaped bytes as they are, without any tolerant rewriting.
    return QUrl::fromEncoded("mailto:?body=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

bool mail(const QString &text, UrlOpener &opener)
{
    return opener.openUrl(mailAddress(text));
}

} // namespace ShareActivities
