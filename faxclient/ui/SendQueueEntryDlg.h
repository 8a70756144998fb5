#pragma once
// "Send Queue Entry" (dialog 105): one fax queue entry's addressing,
// details, status and deferred delivery, for the queue document to send
// back. The caller sets the record (not owned) and runs the dialog; OK
// writes the fields into the record and IsModified tells whether the user
// changed anything (typing, a list, a step button, Release or "&Dir...";
// filling the dialog is no change). Entries being sent, received or sent
// already (status A, R, S) are shown locked. "&Advanced..." shows the
// entry's queue and transmission figures (CAdvancedEntryDlg).
//
// The deferred delivery is a local date-time moved by the six step buttons
// (a day, an hour, a minute); both its texts follow every step, so a step
// across midnight moves the date too.

#include "platform/ui/DialogModel.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class CDialogControls;
class CQorDir;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class CQrecord;
class CStepButton;

class CSendQueueEntryDlg : public QDialog, public CDialogModel
{
public:
    enum {
        IDD = 105
    };
    enum ControlId : int {
        IDC_AUTHORITY = 1028,
        IDC_PRIORITY = 1030,
        IDC_DAY_UP = 1032,
        IDC_FROM = 1033,
        IDC_TO = 1034,
        IDC_ATTENTION = 1035,
        IDC_REFERENCE = 1036,
        IDC_DESTINATION = 1037,
        IDC_SEND_DATE = 1038,
        IDC_DEPARTMENT = 1039,
        IDC_LOGO_CODE = 1040,
        IDC_SIGNATURE_CODE = 1041,
        IDC_STATUS = 1043,
        IDC_CANCEL_CODE = 1044,
        IDC_DAY_DOWN = 1046,
        IDC_HOUR_UP = 1047,
        IDC_MINUTE_UP = 1049,
        IDC_HOUR_DOWN = 1051,
        IDC_MINUTE_DOWN = 1052,
        IDC_RETRY_DATE = 1053,
        IDC_SEND_TIME = 1072,
        IDC_RETRY_TIME = 1073,
        IDC_RELEASE = 1074,
        IDC_ADVANCED = 1075,
        IDC_DIR = 1076,
    };
    // Priority's list index of "Hold" and of "Normal".
    static constexpr int kHold = 0;
    static constexpr int kNormal = 2;

    // One step button: its control, the seconds it adds, and its bitmaps.
    struct StepButtonRow
    {
        int id;
        int seconds;
        bool plus;
    };
    static const std::array<StepButtonRow, 6> kStepButtons;

    // The directory "&Dir..." opens on: the application's, made on first use.
    using DirectorySource = std::function<CQorDir&()>;

    explicit CSendQueueEntryDlg(DirectorySource directory = {}, QWidget* parent = nullptr);

    void SetRecord(CQrecord* record) { m_record = record; }
    // What stores the directory once "&Dir..." closes: its file by
    // default; the client also writes which file is its current one.
    void SetDirectoryStore(std::function<void()> store) { m_storeDirectory = std::move(store); }
    // After OK: whether the user changed something.
    bool IsModified() const { return m_modified; }
    const QDateTime& DeferredDelivery() const { return m_deferred; }

    // The record into the controls; the first showing runs it.
    void OnInitDialog();
    // A step button: seconds added to the deferred delivery.
    void OnStep(int seconds);
    void OnRelease();
    void OnDirectory();
    void OnAdvanced();
    // The fields into the record; false when the dialog stays open.
    bool OnOK();
    void accept() override;

    QString From;
    QString To;
    QString Attention;
    QString Reference;
    QString Destination;
    QString Department;
    QString LogoCode;
    QString SignatureCode;
    QString Status;
    QString CancelCode;
    QString RetryDate;
    QString RetryTime;
    QString SendDate;
    QString SendTime;
    int Authority = -1; // list index, -1 none
    int Priority = -1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The dialog's parts, made in this order by the constructor.
    void BindFields(const CDialogControls& controls);
    QLayout* MakeAddressing(const CDialogControls& controls);
    QLayout* MakeDetails(const CDialogControls& controls);
    QLayout* MakeStatus(const CDialogControls& controls);
    QWidget* MakeDeferredDelivery(const CDialogControls& controls);
    QWidget* MakeButtons(const CDialogControls& controls);
    // An edit of a text row: typing in an editable one is a change, the
    // others are read-only.
    QLineEdit* FieldEdit(const CDialogControls& controls, int id);
    // A list whose choice is a change.
    QComboBox* ChoiceList(const CDialogControls& controls, int id);
    static void AddLabelled(const CDialogControls& controls, QGridLayout* grid, int row, int id, QWidget* field,
                            int column = 0, int span = 1);

    // False when a bitmap is missing: the message, and blank buttons.
    bool LoadStepBitmaps();
    void AttachStepButtons();
    void LockForStatus();
    void ShowDeferred();
    void SetModified() { m_modified = true; }

    DirectorySource m_directory;
    std::function<void()> m_storeDirectory;
    CQrecord* m_record = nullptr;
    QDateTime m_deferred;
    bool m_modified = false;
    bool m_initialised = false;
    std::array<CStepButton*, 6> m_steps{};
};
