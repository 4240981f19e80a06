#pragma once

#include "HistoryTabState.h"
#include "ImagePairModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>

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

} // namespace HistoryGrid

// What one cell of the history grid shows, for the grid's delegate, which hands in its row and
// whether the page is on screen. The cell is built when it is made and again each time the tab
// state announces its row (every publish of the history), but only while the page is on screen:
// a hidden page opens no file. Until it is built, the cell holds a picture's room.
class HistoryCellState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(HistoryTabState *tabState READ tabState WRITE setTabState NOTIFY tabStateChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool pageShown READ pageShown WRITE setPageShown NOTIFY pageShownChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY cellChanged)
    Q_PROPERTY(QString location READ location NOTIFY cellChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding NOTIFY cellChanged)

public:
    explicit HistoryCellState(QObject *parent = nullptr) : QObject(parent) {}

    HistoryTabState *tabState() const { return m_tabState; }
    void setTabState(HistoryTabState *tabState);
    int index() const { return m_index; }
    void setIndex(int index);
    bool pageShown() const { return m_pageShown; }
    void setPageShown(bool shown);

    bool hasPicture() const { return m_cell.hasPicture; }
    QString location() const { return m_cell.location; }
    qreal bottomPadding() const { return m_cell.bottomPadding; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void tabStateChanged();
    void indexChanged();
    void pageShownChanged();
    void cellChanged();

private:
    void buildIfShown();

    QPointer<HistoryTabState> m_tabState;
    QMetaObject::Connection m_rowsAnnounced;
    int m_index = -1;
    bool m_pageShown = false;
    bool m_complete = false;
    // Not built yet: a picture's room, so a hidden grid makes no more cells than fill it.
    HistoryCell m_cell{.hasPicture = true, .location = {}, .bottomPadding = 0};
};
