#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqml.h>

namespace HistoryGrid {

// Shares `available` among stacked pieces that all grow: each gets an equal part, but never less
// than its minimum; a piece whose minimum is larger takes that and the rest share what is left.
QList<qreal> shareHeight(qreal available, const QList<qreal> &minimums);

} // namespace HistoryGrid

// The heights of what the history page stacks below its title: a spacer, the empty state while
// it shows, and the grid. Each follows a spacing, and they share the rest of the page.
class HistoryPageLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The room below the title.
    Q_PROPERTY(
        qreal availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY inputsChanged)
    Q_PROPERTY(
        bool showsEmptyState READ showsEmptyState WRITE setShowsEmptyState NOTIFY inputsChanged)
    Q_PROPERTY(qreal emptyStateMinimumHeight READ emptyStateMinimumHeight WRITE
                   setEmptyStateMinimumHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal spacerHeight READ spacerHeight NOTIFY heightsChanged)
    // 0 while the empty state is hidden.
    Q_PROPERTY(qreal emptyStateHeight READ emptyStateHeight NOTIFY heightsChanged)
    Q_PROPERTY(qreal gridHeight READ gridHeight NOTIFY heightsChanged)

public:
    explicit HistoryPageLayout(QObject *parent = nullptr);

    qreal availableHeight() const { return m_availableHeight; }
    void setAvailableHeight(qreal height);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    bool showsEmptyState() const { return m_showsEmptyState; }
    void setShowsEmptyState(bool shows);
    qreal emptyStateMinimumHeight() const { return m_emptyStateMinimumHeight; }
    void setEmptyStateMinimumHeight(qreal height);

    qreal spacerHeight() const { return m_spacerHeight; }
    qreal emptyStateHeight() const { return m_emptyStateHeight; }
    qreal gridHeight() const { return m_gridHeight; }

signals:
    void inputsChanged();
    void heightsChanged();

private:
    template <typename T> void setInput(T &member, T value);
    void share();

    qreal m_availableHeight = 0;
    qreal m_spacing = 0;
    bool m_showsEmptyState = false;
    qreal m_emptyStateMinimumHeight = 0;
    qreal m_spacerHeight = 0;
    qreal m_emptyStateHeight = 0;
    qreal m_gridHeight = 0;
};
