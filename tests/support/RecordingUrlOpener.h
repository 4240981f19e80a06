#pragma once

#include "UrlOpening.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

// An opener that has programs for the schemes it is given and keeps every address handed to it,
// installed for as long as it lives.
class RecordingUrlOpener final : public UrlOpener {
public:
    explicit RecordingUrlOpener(QStringList handledSchemes = {})
        : m_handledSchemes(std::move(handledSchemes)), m_previous(UrlOpening::setOpener(this))
    {}
    ~RecordingUrlOpener() override { UrlOpening::setOpener(m_previous); }
    RecordingUrlOpener(const RecordingUrlOpener &) = delete;
    RecordingUrlOpener &operator=(const RecordingUrlOpener &) = delete;

    bool canOpenUrl(const QUrl &url) override
    {
        if (whenCalled)
            whenCalled();
        asked.append(url);
        return m_handledSchemes.contains(url.scheme());
    }
    bool openUrl(const QUrl &url) override
    {
        if (whenCalled)
            whenCalled();
        opened.append(url);
        return true;
    }

    QList<QUrl> asked;
    QList<QUrl> opened;
    // Runs at the start of every call, for tests that look at what happened before it.
    std::function<void()> whenCalled;

private:
    QStringList m_handledSchemes;
    UrlOpener *m_previous;
};
