#pragma once

#include <QList>
#include <QObject>
#include <QWebEngineContextMenuRequest>

// Sees every context-menu request of a WebEngineView after the view's own handlers have answered
// it, where the view decides whether to show Chromium's default menu: an accepted request shows
// none.
class ContextMenuWatch : public QObject {
    Q_OBJECT

public:
    explicit ContextMenuWatch(QObject *view)
    {
        // The view's class is private to Qt, so its signal is named.
        connect(view, SIGNAL(contextMenuRequested(QWebEngineContextMenuRequest *)), this,
                SLOT(seen(QWebEngineContextMenuRequest *)));
    }

    QList<bool> accepted;

public slots:
    void seen(QWebEngineContextMenuRequest *request) { accepted.append(request->isAccepted()); }
};
