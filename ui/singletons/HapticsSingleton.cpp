#include "HapticsSingleton.h"

#include "Haptics.h"

void HapticsSingleton::selectionChanged()
{
    UISelectionFeedbackGenerator().selectionChanged();
}

void HapticsSingleton::impactOccurred(ImpactStyle style)
{
    UIImpactFeedbackGenerator(Haptics::ImpactStyle(style)).impactOccurred();
}

void HapticsSingleton::notificationOccurred(NotificationType type)
{
    UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType(type));
}
