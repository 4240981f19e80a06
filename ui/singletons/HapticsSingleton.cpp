/*
 * Hands QML one process-wide object whose selectionChanged fires a new
 * UISelectionFeedbackGenerator on each call.
 */
#include "HapticsSingleton.h"

#include "Haptics.h"
#include "OwnedByProcess.h"

HapticsSingleton *HapticsSingleton::create(QQmlEngine *, QJSEngine *)
{
    static auto *haptics = new HapticsSingleton;
    return ownedByProcess(haptics);
}

void HapticsSingleton::selectionChanged()
{
    UISelectionFeedbackGenerator().selectionChanged();
}
