/*
 * Keeps one process-wide prompt that gathers PhotoLibrary's answer callbacks in a waiting list.
 * isPresented reports that the list is non-empty, and a single answer() call settles every
 * callback gathered while the question was up.
 */
#include "PhotoAccessPrompt.h"

#include "BrisvaleConfig.h"
#include "OwnedByProcess.h"
#include "Queues.h"
#include "TestSeams.h"

PhotoAccessPrompt *PhotoAccessPrompt::create(QQmlEngine *, QJSEngine *)
{
    return ownedByProcess(&instance());
}

PhotoAccessPrompt &PhotoAccessPrompt::instance()
{
    static auto *prompt = new PhotoAccessPrompt;
    return *prompt;
}

void PhotoAccessPrompt::ask(PhotoLibrary::PromptAnswer answer)
{
    // A scripted status is given on a later main-queue turn rather than inside ask(), as a shown
    // question would be, and nothing joins the waiting list.
    if (const std::optional<PhotoAuthorizationStatus> scripted = TestSeams::photoAccessAnswer()) {
        // A script stands in for the person in this run only; the user's settings keep theirs.
        MainQueue::async(
            [answer = std::move(answer), status = *scripted] {
                answer(status, PhotoLibrary::AnswerScope::waitingRequestsOnly);
            },
            this);
        return;
    }
    m_waiting.append(std::move(answer));
    // Only the first waiting answer changes isPresented; a second ask while the question is up
    // just joins the list.
    if (m_waiting.size() == 1)
        emit isPresentedChanged();
}

QString PhotoAccessPrompt::appName()
{
    return QString::fromUtf8(BrisvaleConfig::displayName);
}

void PhotoAccessPrompt::answer(bool allowed)
{
    if (m_waiting.isEmpty())
        return;
    // The list is emptied and the change announced before any callback runs, so a callback that
    // asks again starts a fresh question. A repeat answer() with nothing waiting returns early.
    const QList<PhotoLibrary::PromptAnswer> waiting = std::exchange(m_waiting, {});
    emit isPresentedChanged();
    const PhotoAuthorizationStatus status =
        allowed ? PhotoAuthorizationStatus::authorized : PhotoAuthorizationStatus::denied;
    for (const PhotoLibrary::PromptAnswer &each : waiting)
        each(status, PhotoLibrary::AnswerScope::remembered);
}
