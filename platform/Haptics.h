#pragma once

#include <QList>
#include <QMutex>
#include <QString>

// Haptic feedback the way the phone gives it: a generator is made for one tap, fired at once and
// dropped. The generators, and the system sounds (on the phone some of them are taps felt rather
// than heard), hand their call to the installed engine; the desktop has no haptic hardware, so its
// engine does nothing, and tests install a recorder.
namespace Haptics {

// Raw values as the phone numbers them.
enum class ImpactStyle { light = 0, medium = 1, heavy = 2, soft = 3, rigid = 4 };
enum class NotificationType { success = 0, warning = 1, error = 2 };

class Engine {
public:
    virtual ~Engine() = default;
    virtual void selectionChanged() = 0;
    virtual void impactOccurred(ImpactStyle style) = 0;
    virtual void notificationOccurred(NotificationType type) = 0;
    virtual void playSystemSound(quint32 soundId) = 0;
};

// The engine of a desktop without haptic hardware: every call is accepted and nothing happens.
class DesktopEngine final : public Engine {
public:
    void selectionChanged() override {}
    void impactOccurred(ImpactStyle) override {}
    void notificationOccurred(NotificationType) override {}
    void playSystemSound(quint32) override {}
};

// Makes `engine` the destination of every generator's call; nullptr restores the desktop engine.
// Returns the engine that was installed before (nullptr for the desktop engine).
Engine *setEngine(Engine *engine);

QString name(ImpactStyle style);
QString name(NotificationType type);

} // namespace Haptics

class UISelectionFeedbackGenerator {
public:
    void selectionChanged();
};

class UIImpactFeedbackGenerator {
public:
    explicit UIImpactFeedbackGenerator(Haptics::ImpactStyle style) : m_style(style) {}
    void impactOccurred();

private:
    Haptics::ImpactStyle m_style;
};

class UINotificationFeedbackGenerator {
public:
    void notificationOccurred(Haptics::NotificationType type);
};

// The phone's system sounds by number.
namespace AudioServices {
// The short "peek" tap.
constexpr quint32 peekSoundId = 1519;
void playSystemSound(quint32 soundId);
} // namespace AudioServices

// Installs itself for as long as it lives and keeps every call in order, as text:
// "selectionChanged", "impactOccurred(soft)", "notificationOccurred(error)",
// "playSystemSound(1519)".
class HapticsRecorder final : public Haptics::Engine {
public:
    HapticsRecorder();
    ~HapticsRecorder() override;
    HapticsRecorder(const HapticsRecorder &) = delete;
    HapticsRecorder &operator=(const HapticsRecorder &) = delete;

    QStringList calls() const;
    void clear();

    void selectionChanged() override;
    void impactOccurred(Haptics::ImpactStyle style) override;
    void notificationOccurred(Haptics::NotificationType type) override;
    void playSystemSound(quint32 soundId) override;

private:
    void record(const QString &call);

    mutable QMutex m_mutex;
    QStringList m_calls;
    Haptics::Engine *m_previous;
};
