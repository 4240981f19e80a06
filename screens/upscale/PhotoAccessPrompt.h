#pragma once

#include "PhotoLibrary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// `PhotoAccessPrompt` for QML: the app's own question for photo-library access. PhotoLibrary asks
// it the first time an image is saved, and PhotoAccessAlert shows it while isPresented is true.
// A scripted answer (TestSeams) is given without showing anything. One for the process
// (ownedByProcess), since the question outlives the result screen that led to it.
class PhotoAccessPrompt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPresented READ isPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)

public:
    static PhotoAccessPrompt *create(QQmlEngine *, QJSEngine *);
    static PhotoAccessPrompt &instance();

    // PhotoLibrary's AccessPrompt: shows the question, or answers on a later turn when the run
    // is scripted, for the waiting requests only. A question asked while one is up is answered
    // with it.
    void ask(PhotoLibrary::PromptAnswer answer);

    bool isPresented() const { return !m_waiting.isEmpty(); }
    static QString appName();

    // The person's choice; closes the question.
    Q_INVOKABLE void answer(bool allowed);

signals:
    void isPresentedChanged();

private:
    PhotoAccessPrompt() = default;

    QList<PhotoLibrary::PromptAnswer> m_waiting;
};
