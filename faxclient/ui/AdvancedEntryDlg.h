#pragma once
// "Advanced " (dialog 131): a fax queue entry's queue date and time, its
// number of retries and its transmission time, read-only, opened from the
// send queue entry dialog. Without a record it shows nothing.

#include "platform/ui/DialogModel.h"

#include <QDialog>
#include <QString>

class CQrecord;

// The caption of a dialog on a queue entry: caption, "  - " and the Ref.
QString QueueEntryTitle(const QString& caption, CQrecord& record);

class CAdvancedEntryDlg : public QDialog, public CDialogModel
{
public:
    enum {
        IDD = 131
    };
    enum ControlId : int {
        IDC_QUEUED_DATE = 1042,
        IDC_RETRY_COUNT = 1045,
        IDC_TRANSMIT_TIME = 1048,
        IDC_QUEUED_TIME = 1071,
    };

    explicit CAdvancedEntryDlg(QWidget* parent = nullptr);

    void SetRecord(CQrecord* record) { m_record = record; }
    // The record into the controls; the first showing runs it.
    void OnInitDialog();

    QString QueuedDate;
    QString QueuedTime;
    QString RetryCount;
    QString TransmitTime;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CQrecord* m_record = nullptr;
    bool m_initialised = false;
};
