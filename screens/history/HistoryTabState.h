#pragma once

#include "AppData.h"
#include "ImagePairModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QVariant>

#include <optional>

// One cell of the history grid as it is built: whether it shows a picture at all, the file it
// shows and the extra room below it.
struct HistoryCell {
    bool hasPicture = false;
    // The enlarged image's file in today's documents directory.
    QString location;
    qreal bottomPadding = 0;

    friend bool operator==(const HistoryCell &, const HistoryCell &) = default;
};

namespace HistoryGrid {

// Only the last cell gets it, so the last picture can be scrolled clear of what lies below.
inline constexpr qreal lastCellBottomPadding = 20;

// Builds cell `index` of `pairs` (newest first). A file that cannot be read prints
// "image not found for: " with its name and leaves the cell without a picture; so does an index
// outside the list, silently.
HistoryCell buildCell(const QList<ImagePairModel> &pairs, qsizetype index);

// Shares `available` among stacked pieces that all grow: each gets an equal part, but never less
// than its minimum; a piece whose minimum is larger takes that and the rest share what is left.
QList<qreal> shareHeight(qreal available, const QList<qreal> &minimums);

} // namespace HistoryGrid

// What the history tab decides: one row per stored pair in AppData's order, the cells' pictures
// and padding, and the tap that opens the result cover. Every publish of AppData's list, also of
// an unchanged one, has the grid build its cells again (the "revision" role changes); rows of a
// list that only gained newer pairs stay where they are, so the grid keeps its place, and any
// other list replaces every row.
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
    enum Role { RevisionRole = Qt::UserRole + 1 };

    explicit HistoryTabState(QObject *parent = nullptr);

    AppData *viewModel() const { return m_viewModel; }
    void setViewModel(AppData *viewModel);
    bool showResultView() const { return m_showResultView; }
    void setShowResultView(bool show);
    std::optional<ImagePairModel> selectedImagePair() const { return m_selectedImagePair; }
    void setSelectedImagePair(const std::optional<ImagePairModel> &pair);
    QVariant selectedImagePairForScreens() const;
    void setSelectedImagePairFromScreens(const QVariant &pair);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The grid builds cell `index`: { hasPicture, location, bottomPadding }.
    Q_INVOKABLE QVariantMap buildCell(int index) const;
    // Heights of the stacked spacer, empty state (when shown) and scroll view.
    Q_INVOKABLE QList<qreal> shareHeight(qreal available, const QList<qreal> &minimums) const;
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
    int m_revision = 0;
    bool m_showResultView = false;
    std::optional<ImagePairModel> m_selectedImagePair;
};
