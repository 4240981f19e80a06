/*
 * Routes every feedback generator and system sound call to one engine: the installed one, or the
 * do-nothing desktop engine when none is installed. HapticsRecorder installs itself on
 * construction, remembers the engine it replaced and puts it back on destruction. It writes each
 * call it receives as text, under a mutex.
 */
#include "Haptics.h"

#include <atomic>

namespace {
Haptics::DesktopEngine desktopEngine;
// Atomic, so one thread may install an engine while another fires a generator; nullptr means the
// desktop engine.
std::atomic<Haptics::Engine *> installedEngine = nullptr;

Haptics::Engine &engine()
{
    // Read on each call, so an engine installed later takes over at once.
    Haptics::Engine *installed = installedEngine.load();
    return installed != nullptr ? *installed : desktopEngine;
}
} // namespace

Haptics::Engine *Haptics::setEngine(Engine *engine)
{
    // Hands back the engine it replaced, which HapticsRecorder keeps to restore later.
    return installedEngine.exchange(engine);
}

QString Haptics::name(ImpactStyle style)
{
    switch (style) {
    case ImpactStyle::light:
        return QStringLiteral("light");
    case ImpactStyle::medium:
        return QStringLiteral("medium");
    case ImpactStyle::heavy:
        return QStringLiteral("heavy");
    case ImpactStyle::soft:
        return QStringLiteral("soft");
    case ImpactStyle::rigid:
        return QStringLiteral("rigid");
    }
    // Reached only for values outside the enumerators, e.g. ImpactStyle(7) gives "7".
    return QString::number(int(style));
}

QString Haptics::name(NotificationType type)
{
    switch (type) {
    case NotificationType::success:
        return QStringLiteral("success");
    case NotificationType::warning:
        return QStringLiteral("warning");
    case NotificationType::error:
        return QStringLiteral("error");
    }
    return QString::number(int(type));
}

void UISelectionFeedbackGenerator::selectionChanged()
{
    engine().selectionChanged();
}

void UIImpactFeedbackGenerator::impactOccurred()
{
    engine().impactOccurred(m_style);
}

void UINotificationFeedbackGenerator::notificationOccurred(Haptics::NotificationType type)
{
    engine().notificationOccurred(type);
}

void AudioServices::playSystemSound(quint32 soundId)
{
    engine().playSystemSound(soundId);
}

HapticsRecorder::HapticsRecorder() : m_previous(Haptics::setEngine(this)) {}

HapticsRecorder::~HapticsRecorder()
{
    Haptics::setEngine(m_previous);
}

QStringList HapticsRecorder::calls() const
{
    // Returns a copy taken under the lock, so later calls do not change it.
    QMutexLocker locker(&m_mutex);
    return m_calls;
}

void HapticsRecorder::clear()
{
    QMutexLocker locker(&m_mutex);
    m_calls.clear();
}

void HapticsRecorder::selectionChanged()
{
    record(QStringLiteral("selectionChanged"));
}

void HapticsRecorder::impactOccurred(Haptics::ImpactStyle style)
{
    record(QStringLiteral("impactOccurred(") + Haptics::name(style) + QLatin1Char(')'));
}

void HapticsRecorder::notificationOccurred(Haptics::NotificationType type)
{
    record(QStringLiteral("notificationOccurred(") + Haptics::name(type) + QLatin1Char(')'));
}

void HapticsRecorder::playSystemSound(quint32 soundId)
{
    record(QStringLiteral("playSystemSound(") + QString::number(soundId) + QLatin1Char(')'));
}

void HapticsRecorder::record(const QString &call)
{
    QMutexLocker locker(&m_mutex);
    m_calls.append(call);
}
