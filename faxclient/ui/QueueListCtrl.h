#pragma once
// CQueueListCtrl, the queue window's list: one row per queue record, one
// column per CQCol of the main frame's column list. The rows point at the
// queue document's records and never own them. The list keeps its own
// order: a column click sorts on that column's field (largest first, a
// second click reverses), a record that arrives goes to its sorted place
// after the rows whose key equals its own, and a record that replaces
// another keeps that row even when its key changed.
//
// While auto-size is on, a column widens to the widest text it has shown
// plus 12 pixels; columns never narrow on their own. The widths go back
// into the CQCol objects when the list goes (or StoreColumnWidths).
//
// A list of thousands arrives one reply per pass of the event loop. The
// rows stand in the model at once, but laying the whole list out again and
// painting it after each reply cost milliseconds a reply: rows that arrive
// or change within kRefreshIntervalMs of the last refresh are laid out and
// painted together once that time is up, and only when one of them is
// shown or moved the rows shown: a layout costs the whole list, and in a
// long list most rows arrive out of sight, where only the scroll bar shows
// them. Whatever looks at the rows first (a paint, a click, a key, a
// question about where a row is) lays them out before it looks.

#include "platform/framework/Types.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QTreeView>

#include <limits>
#include <memory>
#include <vector>

class CQCol;
class CQrecord;
class CQueueListModel;

class CQueueListCtrl : public QTreeView
{
public:
    static constexpr int kControlId = 100;
    static constexpr LONG kDefaultSortField = 12;
    // Added to a text's width, and to the columns' sum for the frame.
    static constexpr int kTextMargin = 12;
    // The least time between two layouts of the rows while a list arrives.
    static constexpr int kRefreshIntervalMs = 100;

    using Columns = std::vector<std::unique_ptr<CQCol>>;

    explicit CQueueListCtrl(QWidget* parent = nullptr);
    ~CQueueListCtrl() override;

    // The main frame's list (kept, not owned); rebuilds the columns.
    void SetColumnList(Columns* columns);
    // Lets go of the list after storing the widths into it.
    void DetachColumnList();
    void RebuildColumns();
    // The default columns into an empty list, each as wide as its title
    // plus the margin.
    void AddDefaultColumns();
    void StoreColumnWidths();

    void InsertRecord(CQrecord* record, int index);
    void AddOrUpdateRecord(CQrecord* record, CQrecord* old);
    // The document's records in its order, then sorted.
    void SetRecords(const std::vector<CQrecord*>& records);
    CQrecord* GetSelectedRecord() const;
    void Resort();
    // The columns dialog, then the columns it leaves.
    void ConfigureColumns();
    // The frame's width that shows every column: 0 without a column list.
    int GetIdealWidth() const;

    // Before (negative), with (0) or after (positive) in the list's order.
    virtual int CompareRecords(CQrecord* first, CQrecord* second, LONG field) const;
    virtual QString GetRecordText(CQrecord* record, int column) const;

    // The header's click on the column at position.
    void OnColumnClick(int position);
    // A cell's text as the view asks for it; widens the column when needed.
    QString OnGetDispInfo(CQrecord* record, int column);

    LONG SortField() const { return m_sortField; }
    bool LargestFirst() const { return m_largestFirst; }
    void SetSort(LONG field, bool largestFirst);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on) { m_autoSize = on; }
    int ColumnCount() const { return m_columnCount; }
    const Columns* ColumnList() const { return m_columns; }
    CQueueListModel& Model() const { return *m_model; }
    // Rows that arrived or changed wait for their refresh.
    bool RefreshPending() const { return m_refreshTimer->isActive(); }
    // The row's record; null outside the list.
    CQrecord* RecordAt(int row) const;
    int ColumnWidth(int position) const;

    void doItemsLayout() override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString& search) override;
    int sizeHintForColumn(int column) const override;

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;

private:
    // A refresh within the interval, or at once when the last is older.
    void ScheduleRefresh();
    void Refresh();
    // The rows laid out as the model holds them, when a layout is owed.
    void LayOutOwedRows() const;
    // Whether a row that arrived or changed since the last refresh is shown,
    // or moved the rows shown.
    bool ShownRowsChanged() const;

    void WidenColumn(int column, int width);
    // The text's width in the list's font, remembered.
    int TextWidth(const QString& text);
    void ShowSortIndicator();

    CQueueListModel* m_model;
    Columns* m_columns = nullptr;
    LONG m_sortField = kDefaultSortField;
    bool m_largestFirst = true;
    bool m_autoSize = true;
    int m_columnCount = 0;
    QTimer* m_refreshTimer;
    QElapsedTimer m_sinceRefresh;
    mutable bool m_layoutOwed = false;
    bool m_paintOwed = false;
    // The least row that arrived or changed since the rows were refreshed.
    int m_firstOwedRow = std::numeric_limits<int>::max();
    // Rows that arrived since the scroll bar's range was set.
    int m_rowsNotInScrollRange = 0;
    static constexpr int kKnownTextWidths = 4096;
    QHash<QString, int> m_textWidths;
};
