/*
 * Computes the heights of the history page's stacked pieces. Each setter stores its input and
 * recomputes at once, and shareHeight splits whatever room is left after the spacings.
 */
#include "HistoryPageLayout.h"

#include <algorithm>

// Example: available 300 with minimums {10, 200, 0}. The part is 100, so the second piece takes
// 200 and leaves 100 for two pieces. The next part is 50, which fits both, so the result is {50,
// 200, 50}. Within one pass, every piece is compared with the part computed at the start of that
// pass.
QList<qreal> HistoryGrid::shareHeight(qreal available, const QList<qreal> &minimums)
{
    QList<qreal> heights(minimums.size(), 0);
    QList<bool> settled(minimums.size(), false);
    // Negative room is treated as none.
    qreal left = std::max<qreal>(available, 0);
    qsizetype sharing = minimums.size();
    // A piece whose minimum exceeds an equal part takes its minimum. That only shrinks the part
    // of the others, so repeat until every piece left fits in its part, then share the rest.
    bool changed = true;
    while (changed && sharing > 0) {
        changed = false;
        const qreal part = left / qreal(sharing);
        for (qsizetype i = 0; i < minimums.size(); ++i) {
            if (!settled[i] && minimums[i] > part) {
                heights[i] = minimums[i];
                settled[i] = true;
                left -= minimums[i];
                --sharing;
                changed = true;
            }
        }
    }
    // When the settled minimums already use more than the room, left is negative and the remaining
    // pieces get 0.
    const qreal part = sharing > 0 ? std::max<qreal>(left, 0) / qreal(sharing) : 0;
    for (qsizetype i = 0; i < minimums.size(); ++i)
        if (!settled[i])
            heights[i] = part;
    return heights;
}

// Computed at once, so the outputs are consistent (all zero) before any input is set.
HistoryPageLayout::HistoryPageLayout(QObject *parent) : QObject(parent)
{
    share();
}

void HistoryPageLayout::setAvailableHeight(qreal height)
{
    setInput(m_availableHeight, height);
}

void HistoryPageLayout::setSpacing(qreal spacing)
{
    setInput(m_spacing, spacing);
}

void HistoryPageLayout::setShowsEmptyState(bool shows)
{
    setInput(m_showsEmptyState, shows);
}

void HistoryPageLayout::setEmptyStateMinimumHeight(qreal height)
{
    setInput(m_emptyStateMinimumHeight, height);
}

template <typename T> void HistoryPageLayout::setInput(T &member, T value)
{
    if (member == value)
        return;
    member = value;
    emit inputsChanged();
    share();
}

void HistoryPageLayout::share()
{
    // The grid has no minimum: it scrolls.
    const QList<qreal> minimums = m_showsEmptyState
                                      ? QList<qreal>{m_spacing, m_emptyStateMinimumHeight, 0}
                                      : QList<qreal>{m_spacing, 0};
    const QList<qreal> heights =
        HistoryGrid::shareHeight(m_availableHeight - qreal(minimums.size()) * m_spacing, minimums);
    m_spacerHeight = heights.first();
    m_emptyStateHeight = m_showsEmptyState ? heights[1] : 0;
    // Read with last(), so the grid's height comes from the end of the list whether or not the
    // empty state is in it.
    m_gridHeight = heights.last();
    emit heightsChanged();
}
