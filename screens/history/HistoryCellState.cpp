#include "HistoryCellState.h"

#include "Console.h"

#include <QFile>
#include <QFileInfo>

HistoryCell HistoryGrid::buildCell(const QList<ImagePairModel> &pairs, qsizetype index)
{
    if (index < 0 || index >= pairs.size())
        return {};
    const QString storedPath = pairs[index].upscaledImagePath;
    HistoryCell cell;
    cell.location = currentImageLocation(storedPath);
    // Opening is all of the read that must happen here: the bytes are decoded off the GUI thread
    // at the size they are drawn.
    QFile file(cell.location);
    if (cell.location.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Console::print(QStringLiteral("image not found for: "), QFileInfo(storedPath).fileName());
        return {};
    }
    cell.hasPicture = true;
    cell.bottomPadding = index + 1 == pairs.size() ? lastCellBottomPadding : 0;
    return cell;
}

void HistoryCellState::setTabState(HistoryTabState *tabState)
{
    if (m_tabState == tabState)
        return;
    disconnect(m_rowsAnnounced);
    m_tabState = tabState;
    if (tabState != nullptr)
        m_rowsAnnounced = connect(tabState, &QAbstractItemModel::dataChanged, this,
                                  [this](const QModelIndex &first, const QModelIndex &last) {
                                      // The row as it is now: the grid has moved the cell
                                      // to its new row before the announcement comes.
                                      if (first.row() <= m_index && m_index <= last.row())
                                          buildIfShown();
                                  });
    emit tabStateChanged();
}

void HistoryCellState::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
}

void HistoryCellState::setPageShown(bool shown)
{
    if (m_pageShown == shown)
        return;
    m_pageShown = shown;
    emit pageShownChanged();
}

void HistoryCellState::componentComplete()
{
    m_complete = true;
    buildIfShown();
}

void HistoryCellState::buildIfShown()
{
    // A page that comes on screen reloads the history, and that publish builds its cells.
    if (!m_complete || !m_pageShown || !m_tabState)
        return;
    m_cell = HistoryGrid::buildCell(m_tabState->pairs(), m_index);
    emit cellChanged();
}
