#include "faxclient/ui/QueueListCtrl.h"

#include "faxclient/QCol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/ui/ColumnsDlg.h"
#include "faxclient/ui/QueueListModel.h"
#include "platform/framework/Cp1252.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <QScrollBar>

#include <algorithm>
#include <limits>

CQueueListCtrl::CQueueListCtrl(QWidget* parent)
    : QTreeView(parent), m_model(new CQueueListModel(this)), m_refreshTimer(new QTimer(this))
{
    m_refreshTimer->setSingleShot(true);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { Refresh(); });
    setObjectName(QString::number(kControlId));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    m_model->SetTextRequest([this](CQrecord* record, int, int column) { return OnGetDispInfo(record, column); });
    setModel(m_model);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int position) { OnColumnClick(position); });
}

CQueueListCtrl::~CQueueListCtrl()
{
    StoreColumnWidths();
}

void CQueueListCtrl::SetColumnList(Columns* columns)
{
    m_columns = columns;
    RebuildColumns();
}

void CQueueListCtrl::DetachColumnList()
{
    StoreColumnWidths();
    m_columns = nullptr;
    m_model->SetColumns(nullptr);
    m_columnCount = 0;
}

void CQueueListCtrl::AddDefaultColumns()
{
    if (m_columns == nullptr || !m_columns->empty())
        return;
    for (const int field : kDefaultColumnFields) {
        auto column = std::make_unique<CQCol>(field);
        column->width = QueueColumnWidth(*column, fontMetrics());
        m_columns->push_back(std::move(column));
    }
}

void CQueueListCtrl::RebuildColumns()
{
    m_model->SetColumns(nullptr);
    m_columnCount = 0;
    if (m_columns == nullptr)
        return;
    if (m_columns->empty())
        AddDefaultColumns();
    m_model->SetColumns(m_columns);
    for (size_t i = 0; i < m_columns->size(); ++i) {
        CQCol& column = *(*m_columns)[i];
        header()->resizeSection(static_cast<int>(i), std::max<LONG>(0, column.width));
        column.position = static_cast<LONG>(i);
    }
    m_columnCount = static_cast<int>(m_columns->size());
    ShowSortIndicator();
    viewport()->update();
}

void CQueueListCtrl::StoreColumnWidths()
{
    if (m_columns == nullptr)
        return;
    const int count = std::min<int>(m_columnCount, static_cast<int>(m_columns->size()));
    for (int i = 0; i < count; ++i)
        (*m_columns)[static_cast<size_t>(i)]->width = header()->sectionSize(i);
}

int CQueueListCtrl::ColumnWidth(int position) const
{
    return header()->sectionSize(position);
}

void CQueueListCtrl::InsertRecord(CQrecord* record, int index)
{
    m_model->InsertRecord(record, index);
}

void CQueueListCtrl::AddOrUpdateRecord(CQrecord* record, CQrecord* old)
{
    if (old != nullptr && m_model->ReplaceRecord(old, record))
        return;
    // After the rows whose key equals the new one's. The rows stand in the
    // sort order, so the place is found by halving: a list of thousands
    // takes its rows one reply at a time, and a walk over every row for
    // each made the whole list cost the square of its length.
    const std::vector<CQrecord*>& rows = m_model->Records();
    const auto after = std::partition_point(rows.begin(), rows.end(), [&](CQrecord* row) {
        const int order = record->Compare(*row, m_sortField);
        return !(m_largestFirst ? order > 0 : order < 0);
    });
    m_model->InsertRecord(record, after == rows.end() ? -1 : static_cast<int>(after - rows.begin()));
}

void CQueueListCtrl::SetRecords(const std::vector<CQrecord*>& records)
{
    m_model->SetRecords(records);
    Resort();
}

CQrecord* CQueueListCtrl::RecordAt(int row) const
{
    return m_model->RecordAt(row);
}

CQrecord* CQueueListCtrl::GetSelectedRecord() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->RecordAt(rows.front().row());
}

int CQueueListCtrl::CompareRecords(CQrecord* first, CQrecord* second, LONG field) const
{
    const int order = second->Compare(*first, static_cast<int>(field));
    return m_largestFirst ? order : -order;
}

void CQueueListCtrl::Resort()
{
    CQrecord* selected = GetSelectedRecord();
    std::vector<CQrecord*> rows = m_model->Records();
    std::stable_sort(rows.begin(), rows.end(),
                     [this](CQrecord* a, CQrecord* b) { return CompareRecords(a, b, m_sortField) < 0; });
    m_model->SetRecords(std::move(rows));
    if (selected != nullptr) {
        const int row = m_model->RowOf(selected);
        selectionModel()->select(m_model->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    ShowSortIndicator();
}

void CQueueListCtrl::SetSort(LONG field, bool largestFirst)
{
    m_sortField = std::clamp<LONG>(field, 0, 49);
    m_largestFirst = largestFirst;
    ShowSortIndicator();
}

void CQueueListCtrl::OnColumnClick(int position)
{
    if (m_columns == nullptr || position < 0 || position >= static_cast<int>(m_columns->size()))
        return;
    const LONG field = (*m_columns)[static_cast<size_t>(position)]->field;
    m_largestFirst = field != m_sortField ? true : !m_largestFirst;
    m_sortField = field;
    Resort();
}

void CQueueListCtrl::ShowSortIndicator()
{
    int shown = -1;
    if (m_columns != nullptr) {
        for (size_t i = 0; i < m_columns->size() && static_cast<int>(i) < m_columnCount; ++i)
            if ((*m_columns)[i]->field == m_sortField) {
                shown = static_cast<int>(i);
                break;
            }
    }
    header()->setSortIndicatorShown(shown >= 0);
    header()->setSortIndicator(shown, m_largestFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString CQueueListCtrl::GetRecordText(CQrecord* record, int column) const
{
    if (m_columns == nullptr || column < 0 || column >= static_cast<int>(m_columns->size()) || record == nullptr)
        return {};
    return kwvd::FromCp1252(
        record->GetDisplayField(static_cast<int>((*m_columns)[static_cast<size_t>(column)]->field)));
}

QString CQueueListCtrl::OnGetDispInfo(CQrecord* record, int column)
{
    const QString text = GetRecordText(record, column);
    if (m_autoSize)
        WidenColumn(column, TextWidth(text) + kTextMargin);
    return text;
}

int CQueueListCtrl::TextWidth(const QString& text)
{
    // Every paint asks again for each cell it shows, and measuring a text
    // costs as much as drawing it.
    if (const auto known = m_textWidths.constFind(text); known != m_textWidths.constEnd())
        return *known;
    if (m_textWidths.size() >= kKnownTextWidths)
        m_textWidths.clear();
    const int width = fontMetrics().horizontalAdvance(text);
    m_textWidths.insert(text, width);
    return width;
}

void CQueueListCtrl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_textWidths.clear();
    QTreeView::changeEvent(event);
}

void CQueueListCtrl::WidenColumn(int column, int width)
{
    if (header()->sectionSize(column) >= width)
        return;
    // Asked while the view paints: the header changes once it is done.
    QMetaObject::invokeMethod(
        this,
        [this, column, width] {
            if (column < m_columnCount && header()->sectionSize(column) < width)
                header()->resizeSection(column, width);
        },
        Qt::QueuedConnection);
}

int CQueueListCtrl::GetIdealWidth() const
{
    if (m_columns == nullptr)
        return 0;
    int width = this->width() - viewport()->width() + kTextMargin;
    for (int i = 0; i < m_columnCount; ++i)
        width += header()->sectionSize(i);
    return width;
}

void CQueueListCtrl::ConfigureColumns()
{
    if (m_columns == nullptr)
        return;
    CColumnsDlg dialog(this);
    for (const auto& column : *m_columns)
        dialog.MoveToDisplayed(static_cast<int>(column->field));
    dialog.SetAutoSize(m_autoSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    *m_columns = dialog.TakeColumns(fontMetrics());
    m_autoSize = dialog.GetAutoSize();
    RebuildColumns();
}

void CQueueListCtrl::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // Hidden, the rows are laid out when the list is shown.
    if (parent.isValid() || !isVisible()) {
        QTreeView::rowsInserted(parent, start, end);
        return;
    }
    QAbstractItemView::rowsInserted(parent, start, end);
    m_layoutOwed = true;
    m_firstOwedRow = std::min(m_firstOwedRow, start);
    m_rowsNotInScrollRange += end - start + 1;
    ScheduleRefresh();
}

void CQueueListCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Every row has the one font, so a changed row keeps its height: only
    // the paint is owed.
    if (!isVisible()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    m_paintOwed = true;
    m_firstOwedRow = std::min(m_firstOwedRow, topLeft.row());
    ScheduleRefresh();
}

void CQueueListCtrl::ScheduleRefresh()
{
    if (m_refreshTimer->isActive())
        return;
    const qint64 since = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : kRefreshIntervalMs;
    m_refreshTimer->start(static_cast<int>(std::max<qint64>(0, kRefreshIntervalMs - since)));
}

void CQueueListCtrl::Refresh()
{
    m_sinceRefresh.start();
    if (!ShownRowsChanged()) {
        // Only the scroll bar shows that the list grew; the rows are laid
        // out when they are looked at.
        if (m_rowsNotInScrollRange > 0) {
            verticalScrollBar()->setMaximum(verticalScrollBar()->maximum() + m_rowsNotInScrollRange);
            m_rowsNotInScrollRange = 0;
        }
        m_paintOwed = false;
        return;
    }
    if (m_layoutOwed)
        LayOutOwedRows(); // paints the whole list again
    else if (m_paintOwed)
        viewport()->update();
    m_paintOwed = false;
    m_firstOwedRow = std::numeric_limits<int>::max();
}

bool CQueueListCtrl::ShownRowsChanged() const
{
    // A list that scrolls by pixels would need its rows' height here.
    if (verticalScrollMode() != QAbstractItemView::ScrollPerItem)
        return true;
    // The last row shown as the rows were last laid out: a row that arrived
    // or changed below it, each at its time, moved none of the rows shown.
    const QModelIndex last = QTreeView::indexAt(QPoint(0, viewport()->height() - 1));
    return !last.isValid() || m_firstOwedRow <= last.row();
}

void CQueueListCtrl::LayOutOwedRows() const
{
    if (m_layoutOwed)
        const_cast<CQueueListCtrl*>(this)->doItemsLayout();
}

void CQueueListCtrl::doItemsLayout()
{
    m_layoutOwed = false;
    m_firstOwedRow = std::numeric_limits<int>::max();
    m_rowsNotInScrollRange = 0;
    QTreeView::doItemsLayout();
}

QRect CQueueListCtrl::visualRect(const QModelIndex& index) const
{
    LayOutOwedRows();
    return QTreeView::visualRect(index);
}

QModelIndex CQueueListCtrl::indexAt(const QPoint& point) const
{
    LayOutOwedRows();
    return QTreeView::indexAt(point);
}

void CQueueListCtrl::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    LayOutOwedRows();
    QTreeView::scrollTo(index, hint);
}

void CQueueListCtrl::keyboardSearch(const QString& search)
{
    LayOutOwedRows();
    QTreeView::keyboardSearch(search);
}

int CQueueListCtrl::sizeHintForColumn(int column) const
{
    LayOutOwedRows();
    return QTreeView::sizeHintForColumn(column);
}

bool CQueueListCtrl::viewportEvent(QEvent* event)
{
    // A click or a wheel turn meets the rows the model holds; a paint only
    // the rows shown, which rows that arrived out of sight leave as they
    // were laid out. A move looks at none.
    switch (event->type()) {
    case QEvent::Move:
        break;
    case QEvent::Paint:
        if (m_layoutOwed && ShownRowsChanged())
            LayOutOwedRows();
        break;
    default:
        LayOutOwedRows();
    }
    return QTreeView::viewportEvent(event);
}

QModelIndex CQueueListCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    LayOutOwedRows();
    return QTreeView::moveCursor(cursorAction, modifiers);
}

void CQueueListCtrl::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    LayOutOwedRows();
    QTreeView::setSelection(rect, command);
}

QRegion CQueueListCtrl::visualRegionForSelection(const QItemSelection& selection) const
{
    LayOutOwedRows();
    return QTreeView::visualRegionForSelection(selection);
}

void CQueueListCtrl::updateGeometries()
{
    LayOutOwedRows();
    QTreeView::updateGeometries();
}
