#pragma once
// "Darvel Windows Fax Interface": the dialog GetFaxAddress shows for one
// request. The user picks recipients from the fax directory or types fax
// numbers, chooses the sender, a reference, a delivery time and a cover page;
// OK stores the settings archive, writes the send-info file, saves the
// directory and tells the caller through its registry key. In automation
// mode the caller filled the key beforehand and the dialog confirms itself.
//
// The dialog owns everything of the call: the directory, the recipients
// (copies of directory entries, newest first) and the cover lines. Texts
// are 8-bit (Windows-1252), file paths as the registry store holds them.

#include "faxsend/FaxRegistry.h"
#include "faxsend/SendInfoFile.h"
#include "platform/framework/Types.h"
#include "platform/ui/DialogModel.h"
#include "shared/faxdirectory/QorDir.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CDirEntry;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CFaxAddressDlg : public QDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 101
    };

    enum ControlId : int {
        IDC_OK = 1,
        IDC_CANCEL = 2,
        IDC_TO = 1000,
        IDC_TIME = 1001,
        IDC_DATE = 1002,
        IDC_FROM = 1005,
        IDC_DETAILS = 1006,
        IDC_RECIPIENTS = 1007,
        IDC_ADD = 1015,
        IDC_REMOVE = 1016,
        IDC_REFERENCE = 1017,
        IDC_DIRECTORY = 1018,
        IDC_FAX_LABEL = 1028,
        IDC_COMPANY_LABEL = 1029,
        IDC_ATTENTION_LABEL = 1030,
        IDC_DAY_UP = 1035,
        IDC_DAY_DOWN = 1036,
        IDC_COVER_TEXT = 1037,
        IDC_COVER_PAGE = 1038,
        IDC_MINUTE_DOWN = 1039,
        IDC_HOUR_DOWN = 1040,
        IDC_HOUR_UP = 1041,
        IDC_MINUTE_UP = 1042,
        IDC_HELP = 1047,
    };

    static constexpr int kToLimit = 19;
    static constexpr int kRecipientLimit = 30;
    static constexpr int kFromLimit = 30;
    static constexpr int kReferenceLimit = 30;
    static constexpr int kTimeLimit = 8;
    static constexpr int kFaxNumberLimit = 20;
    static constexpr int kCompanyLimit = 50;
    static constexpr int kAttentionLimit = 30;

    // The dialogs this one opens. Each gets the dialog as its parent; the
    // defaults show the real ones, tests may answer in their place.
    struct SubDialogs
    {
        // "Cannot find this entry in the directory." Yes: true.
        std::function<bool(QWidget* parent)> confirmNewEntry;
        // The directory control dialog with the name given; true after OK,
        // with the name confirmed there.
        std::function<bool(QWidget* parent, CQorDir& dir, std::string& name)> directoryControl;
        // The cover text dialog over logo, signature and lines: false after
        // Cancel, which leaves them as they were.
        std::function<bool(QWidget* parent, std::string& logo, std::string& signature, std::vector<std::string>& lines)>
            coverText;
    };
    static SubDialogs DefaultSubDialogs();

    // keyName: the caller's registry key. The dialog prepares itself when
    // shown (or through Prepare).
    explicit CFaxAddressDlg(const std::string& keyName, QWidget* parent = nullptr);
    ~CFaxAddressDlg() override;

    void SetSubDialogs(SubDialogs dialogs) { m_subDialogs = std::move(dialogs); }
    // No user is there to mend what stops an automated OK: the request is
    // then cancelled instead of waiting.
    void SetUnattended(bool unattended) { m_unattended = unattended; }

    // The opening steps: settings, settings archive, directory, controls; in
    // automation mode the automation values and a posted OK. Runs once.
    void Prepare();

    // The commands, as their buttons give them.
    void OnAdd();
    void OnRemove();
    void OnCoverText();
    void OnDirectory();
    void OnHelp();
    void OnStep(int controlId);
    void OnOK();
    void OnCancel();
    void reject() override;

    // What the dialog holds, for the tests and the caller.
    const CQorDir& Directory() const { return m_dir; }
    CQorDir& Directory() { return m_dir; }
    // Newest first.
    std::vector<SendInfoRecipient> Recipients() const;
    const std::vector<std::string>& CoverLines() const { return m_coverLines; }
    const std::vector<std::string>& Senders() const { return m_senders; }
    const QDateTime& DeliveryTime() const { return m_delivery; }
    bool DeliveryChosen() const { return m_deliveryChosen; }
    bool MakesLogo() const { return m_makesLogo; }
    const std::string& Priority() const { return m_priority; }
    const std::string& Authority() const { return m_authority; }
    const QString& SendInfoPath() const { return m_sendInfoPath; }
    const QString& ArchivePath() const { return m_archivePath; }
    bool IsAutomation() const { return m_automation; }

    // Date and time as the boxes show them.
    static QString FormatDate(const QDateTime& time);
    static QString FormatTime(const QDateTime& time);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void AttachStepBitmaps();
    void CloseDirectory();
    // filePath: the folder of the files, ending with a separator.
    void ReadSettings(const QString& filePath);
    void LoadSettingsArchiveFile();
    void FillToList();
    void FillFromList();
    void ApplyAutomation();
    // The controls into the values with their length checks; false after a
    // failure, which was reported and focused.
    bool TakeValues();
    void ShowValues();
    void ShowDeliveryTime();
    void ShowDetails();
    void OnDetailsChanged();
    void OnCoverPageToggled();
    void SelectRecipientItem(int index);
    CDirEntry* SelectedRecipient() const;
    void AddRecipient(const std::string& text);
    // The "Make a Logo" message.
    void RefuseBesideLogo();
    bool WriteBack(const SendInfoLogo& logo);
    int Box(const QString& text, UINT type);

    CFaxRegistry m_registry;
    SubDialogs m_subDialogs;
    CQorDir m_dir{DirVariant::Library};
    CDialogModel m_model{IDD};
    bool m_prepared = false;
    bool m_automation = false;
    bool m_unattended = false;
    bool m_dirClosed = false;

    // Values of the controls.
    QString m_toText;
    QString m_fromText;
    QString m_referenceText;
    QString m_recipientText;
    QString m_timeText;
    int m_coverPage = 0;

    // Settings.
    std::string m_cpFormat;
    std::string m_toSetting;
    std::string m_fromSetting;
    DWORD m_confirmations = 1;
    std::string m_logo;
    std::string m_signature;
    std::string m_user;
    QString m_archivePath;
    QString m_sendInfoPath;

    std::list<std::unique_ptr<CDirEntry>> m_recipients; // newest first
    std::vector<std::string> m_coverLines;
    std::vector<std::string> m_senders;
    QDateTime m_delivery;
    bool m_deliveryChosen = false;
    std::string m_priority = "2";
    std::string m_authority = "1";
    bool m_makesLogo = false;
    QString m_acceptedDetails;

    QComboBox* m_to = nullptr;
    QComboBox* m_recipientsBox = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QLabel* m_faxLabel = nullptr;
    QComboBox* m_from = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_reference = nullptr;
    QCheckBox* m_coverPageCheck = nullptr;
    QPushButton* m_coverTextButton = nullptr;
    QPushButton* m_okButton = nullptr;
};
