#pragma once
// "Export To Server": the member name and JVX version of a socket export,
// whether the host imports it at once and whether an existing member is
// replaced without asking. Export runs the upload from this thread (its
// conversation on a thread of its own) with the busy picture playing, the
// file being sent and its bytes shown, and every control but Cancel
// disabled; the window lives while the upload waits and sends, and user
// input reaches only this dialog and the boxes it opens.
// Cancel stops the upload at its next step and closes the dialog; a failed
// upload gives the controls back for another try, a finished one closes it.

#include "designer/shell/host/AS400SoxClient.h"
#include "platform/framework/Types.h"
#include "platform/ui/DialogModel.h"

#include <QDialog>

#include <functional>
#include <optional>

class CDesignerDoc;
class CPictureEx;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CExportToAS400UsingSocketsDlg : public QDialog, public SoxUploadMonitor
{
    Q_OBJECT

public:
    enum {
        IDD = 121
    };
    enum ControlId : int {
        IDOK_EXPORT = 1,
        IDCANCEL_EXPORT = 2,
        IDC_PICTURE = 1010,
        IDC_AUTO_IMPORT = 1048,
        IDC_OVERWRITE = 1049,
        IDC_VERSION = 1087,
        IDC_NAME = 1205,
    };
    static constexpr int kNameLength = 8;
    static constexpr UINT IDR_BUSY_GIF = 180;
    // The bytes sent are shown at most this often.
    static constexpr int kProgressIntervalMs = 100;

    // The upload: member, version, automatic import, overwrite and this
    // dialog as its monitor; non-zero when the dialog may close.
    using Upload = std::function<int(const QString& member, int version, BOOL autoImport, BOOL overwrite,
                                     SoxUploadMonitor* monitor)>;

    CExportToAS400UsingSocketsDlg(CDesignerDoc* doc, Upload upload, QWidget* parent = nullptr);
    ~CExportToAS400UsingSocketsDlg() override;

    // Set before the dialog opens, read after it closed.
    QString m_memberName;
    int m_version = 28;
    int m_autoImport = 0;
    int m_overwrite = 0;

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* VersionCombo() const { return m_versions; }
    QCheckBox* AutoImportCheck() const { return m_autoImportCheck; }
    QCheckBox* OverwriteCheck() const { return m_overwriteCheck; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* CancelButton() const { return m_cancel; }
    CPictureEx* Picture() const { return m_picture; }
    QLabel* StatusLabel() const { return m_status; }
    bool IsUploading() const { return m_uploading; }
    bool IsCancelRequested() const { return m_cancelRequested; }

    int exec() override;
    void OnInitDialog();
    void OnOK();
    void reject() override;

    void FileProgress(const QString& name, qint64 sent, qint64 size) override;
    bool KeepGoing() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableControls(bool enable);
    void RequestCancel();

    CDesignerDoc* m_doc;
    Upload m_upload;
    CDialogModel m_model;
    int m_versionIndex = -1;
    bool m_uploading = false;
    bool m_cancelRequested = false;
    QString m_shownFile;
    // When the status last showed a file's bytes, in the clock's ms.
    std::optional<qint64> m_shownAtMs;

    QLineEdit* m_name = nullptr;
    QComboBox* m_versions = nullptr;
    QCheckBox* m_autoImportCheck = nullptr;
    QCheckBox* m_overwriteCheck = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_cancel = nullptr;
    CPictureEx* m_picture = nullptr;
    QLabel* m_status = nullptr;
};

// The dialog's UK English texts; harmless again.
void RegisterExportToAS400UsingSocketsDlgStrings();
