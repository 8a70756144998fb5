#include "faxclient/ui/QueueListModel.h"

#include "faxclient/QCol.h"
#include "platform/framework/Cp1252.h"

#include <algorithm>

CQueueListModel::CQueueListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CQueueListModel::SetColumns(const Columns* columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void CQueueListModel::ColumnsChanged()
{
    beginResetModel();
    endResetModel();
}

int CQueueListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int CQueueListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_columns == nullptr ? 0 : static_cast<int>(m_columns->size());
}

QVariant CQueueListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole) {
        if (!m_textRequest)
            return {};
        return m_textRequest(m_records[static_cast<size_t>(index.row())], index.row(), index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        const bool right = (*m_columns)[static_cast<size_t>(index.column())]->format == CQCol::kRightAligned;
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant CQueueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const CQCol& column = *(*m_columns)[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return kwvd::FromCp1252(column.title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (column.format == CQCol::kRightAligned ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

void CQueueListModel::InsertRecord(CQrecord* record, int row)
{
    const int count = rowCount();
    if (row < 0 || row > count)
        row = count;
    beginInsertRows({}, row, row);
    m_records.insert(m_records.begin() + row, record);
    endInsertRows();
}

bool CQueueListModel::ReplaceRecord(CQrecord* old, CQrecord* record)
{
    const int row = RowOf(old);
    if (row < 0)
        return false;
    m_records[static_cast<size_t>(row)] = record;
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    return true;
}

void CQueueListModel::SetRecords(std::vector<CQrecord*> records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

CQrecord* CQueueListModel::RecordAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_records[static_cast<size_t>(row)] : nullptr;
}

int CQueueListModel::RowOf(const CQrecord* record) const
{
    const auto found = std::find(m_records.begin(), m_records.end(), record);
    return found == m_records.end() ? -1 : static_cast<int>(found - m_records.begin());
}
