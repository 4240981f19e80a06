#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;
#include <QQuickWebEngineProfile>

// What the app's web views share: one persistent profile, stored under the app's data location,
// so that pages keep their own web storage between launches. Made on first use; Chromium starts
// only when a view first shows a page.
class WebPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickWebEngineProfile *profile READ profile CONSTANT)

public:
    static WebPages *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    QQuickWebEngineProfile *profile() const { return m_profile; }

private:
    WebPages();

    QQuickWebEngineProfile *m_profile;
};
