/*
 * trigger ignores an index outside the actions and an action whose handler is empty.
 */
#include "AlertController.h"

void AlertController::trigger(int index) const
{
    if (index < 0 || index >= int(m_actions.size()))
        return;
    if (const auto &handler = m_actions[size_t(index)].handler)
        handler();
}
