#pragma once
// The queue list's rows and columns as a Qt item model: each row points at
// a record of the queue document (never owned), each column at a CQCol of
// the main frame's list. Texts are not stored: each is asked of the list
// control when a view wants it, so a record changed in place shows its new
// text at the next paint. The model never sorts; the list control decides
// where a row goes.

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

class CQCol;
class CQrecord;

class CQueueListModel : public QAbstractTableModel
{
public:
    using Columns = std::vector<std::unique_ptr<CQCol>>;
    // The text of a cell, asked of the list control.
    using TextRequest = std::function<QString(CQrecord* record, int row, int column)>;

    explicit CQueueListModel(QObject* parent = nullptr);

    void SetTextRequest(TextRequest request) { m_textRequest = std::move(request); }
    // The columns shown; null shows none. The list must outlive its use.
    void SetColumns(const Columns* columns);
    void ColumnsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // At row, or at the end for -1 or a row past it.
    void InsertRecord(CQrecord* record, int row);
    // The row of old now shows record; false when old is not listed.
    bool ReplaceRecord(CQrecord* old, CQrecord* record);
    // All rows at once, in this order.
    void SetRecords(std::vector<CQrecord*> records);
    void Clear() { SetRecords({}); }

    CQrecord* RecordAt(int row) const;
    int RowOf(const CQrecord* record) const;
    const std::vector<CQrecord*>& Records() const { return m_records; }

private:
    std::vector<CQrecord*> m_records;
    const Columns* m_columns = nullptr;
    TextRequest m_textRequest;
};
