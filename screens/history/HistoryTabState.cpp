#include "HistoryTabState.h"

#include "Console.h"
#include "OptionalVariant.h"
#include "Queues.h"

HistoryTabState::HistoryTabState(QObject *parent) : QAbstractListModel(parent) {}

void HistoryTabState::setViewModel(AppData *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    disconnect(m_pairsChanged);
    m_viewModel = viewModel;
    if (viewModel != nullptr)
        m_pairsChanged =
            connect(viewModel, &AppData::imagePairsChanged, this, &HistoryTabState::updateRows);
    updateRows();
    emit viewModelChanged();
}

void HistoryTabState::updateRows()
{
    const QList<ImagePairModel> pairs =
        m_viewModel ? m_viewModel->imagePairs() : QList<ImagePairModel>();
    const qsizetype kept = m_pairs.size();
    const qsizetype added = pairs.size() - kept;
    // Rows go and come one by one rather than in a reset: the grid may be making cells ahead of
    // view, and a reset leaves it cancelling them at rows that no longer exist.
    if (added < 0 || pairs.sliced(added) != m_pairs) {
        if (kept > 0) {
            beginRemoveRows(QModelIndex(), 0, int(kept) - 1);
            m_pairs.clear();
            endRemoveRows();
        }
        if (!pairs.isEmpty()) {
            beginInsertRows(QModelIndex(), 0, int(pairs.size()) - 1);
            m_pairs = pairs;
            endInsertRows();
        }
        return;
    }
    // Newer pairs come first, so a list that only gained some ends with the rows already shown.
    if (added > 0) {
        beginInsertRows(QModelIndex(), 0, int(added) - 1);
        m_pairs = pairs;
        endInsertRows();
    }
    if (kept > 0)
        emit dataChanged(index(int(added)), index(int(m_pairs.size()) - 1), {Qt::DisplayRole});
}

void HistoryTabState::setShowResultView(bool show)
{
    if (m_showResultView == show)
        return;
    m_showResultView = show;
    emit showResultViewChanged();
}

void HistoryTabState::setSelectedImagePair(const std::optional<ImagePairModel> &pair)
{
    m_selectedImagePair = pair;
    emit selectedImagePairChanged();
}

QVariant HistoryTabState::selectedImagePairForScreens() const
{
    return variantFromOptional(m_selectedImagePair);
}

void HistoryTabState::setSelectedImagePairFromScreens(const QVariant &pair)
{
    setSelectedImagePair(optionalFromVariant<ImagePairModel>(pair));
}

int HistoryTabState::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pairs.size());
}

QVariant HistoryTabState::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole)
        return QVariant::fromValue(m_pairs[index.row()]);
    return {};
}

QHash<int, QByteArray> HistoryTabState::roleNames() const
{
    return {{Qt::DisplayRole, "display"}};
}

void HistoryTabState::cellTapped(int index)
{
    if (index < 0 || index >= m_pairs.size())
        return;
    const ImagePairModel pair = m_pairs[index];
    setSelectedImagePair(pair);
    // The cover opens on a later turn, with the pair already in place.
    MainQueue::async([this] { setShowResultView(true); }, this);
    Console::print(QStringLiteral("open image "), pair.description());
}

void HistoryTabState::appeared()
{
    if (m_viewModel)
        m_viewModel->reloadHistory();
}
