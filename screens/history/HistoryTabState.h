#pragma once

#include "AppData.h"
#include "ImagePairModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QVariant>

#include <optional>

// What the history tab decides: one row per stored pair in AppData's order, and the tap that
// opens the result cover. Every publish of AppData's list, also of an unchanged one, has the grid
// build its cells again (HistoryCellState): rows of a list that only gained newer pairs stay where
// they are, so the grid keeps its place, and are announced with dataChanged, since their files may
// have come or gone; any other list replaces every row.
class HistoryTabState : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppData *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool showResultView READ showResultView WRITE setShowResultView NOTIFY
                   showResultViewChanged)
    // The pair the result cover shows: null until the first tap.
    Q_PROPERTY(QVariant selectedImagePair READ selectedImagePairForScreens WRITE
                   setSelectedImagePairFromScreens NOTIFY selectedImagePairChanged)

public:
    explicit HistoryTabState(QObject *parent = nullptr);

    AppData *viewModel() const { return m_viewModel; }
    void setViewModel(AppData *viewModel);
    bool showResultView() const { return m_showResultView; }
    void setShowResultView(bool show);
    std::optional<ImagePairModel> selectedImagePair() const { return m_selectedImagePair; }
    void setSelectedImagePair(const std::optional<ImagePairModel> &pair);
    QVariant selectedImagePairForScreens() const;
    void setSelectedImagePairFromScreens(const QVariant &pair);

    // The rows' pairs, newest first.
    const QList<ImagePairModel> &pairs() const { return m_pairs; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A tap on the picture of cell `index`: the pair is selected, the result cover is asked for
    // on a later turn of the GUI thread, and "open image " is printed with the pair.
    Q_INVOKABLE void cellTapped(int index);
    // The page came on screen: AppData reloads the history.
    Q_INVOKABLE void appeared();

signals:
    void viewModelChanged();
    void showResultViewChanged();
    void selectedImagePairChanged();

private:
    void updateRows();

    QPointer<AppData> m_viewModel;
    QMetaObject::Connection m_pairsChanged;
    QList<ImagePairModel> m_pairs;
    bool m_showResultView = false;
    std::optional<ImagePairModel> m_selectedImagePair;
};
