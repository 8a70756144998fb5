#pragma once
// "Directory Control": browse and edit the fax directory, switch directory
// files, and create the entry of a name the directory does not know. One
// class for both programs, whose forms differ in their template and control
// ids, their length message and a few steps (DirVariant, chosen when the
// dialog is made). The caller gives the directory (not owned) and a name;
// after OK the name is the one confirmed here and the details are the
// entry's. Add, Delete and OK write the directory's file at once, so what
// the list shows is on disk before the user's next step; a change the file
// cannot take is not made. The host directory is read-only: its editing
// controls are off and nothing is stored into it.

#include "platform/ui/DialogModel.h"
#include "shared/faxdirectory/QorDir.h"

#include <QDialog>
#include <QString>

#include <string>

class QComboBox;

// The controls of one program's form of the dialog.
struct DirControlIds
{
    UINT dialog;
    int directory;
    int browse;
    int name;
    int company;
    int faxNumber;
    int attention;
    int add;
    int del;
};

class CDirControlDlg : public QDialog
{
    Q_OBJECT

public:
    enum ControlId : int {
        IDC_OK = 1,
        IDC_CANCEL = 2,
        // The client's "Details" group, titled from its own text id.
        IDC_DETAILS_GROUP = 0xFF01,
    };

    static constexpr int kNameLimit = 19;
    static constexpr int kCompanyLimit = 50;
    static constexpr int kFaxNumberLimit = 20;
    static constexpr int kAttentionLimit = 30;

    CDirControlDlg(DirVariant variant, CQorDir& directory, QWidget* parent = nullptr);

    static const DirControlIds& Ids(DirVariant variant);
    const DirControlIds& Ids() const { return *m_ids; }
    DirVariant Variant() const { return m_variant; }

    // The name the dialog starts with, and after OK the one confirmed.
    void SetName(const std::string& name);
    std::string Name() const;
    // The entry's details after OK.
    std::string Company() const;
    std::string FaxNumber() const;
    std::string Attention() const;
    // The directory shown.
    const QString& DirectoryText() const { return m_directoryText; }

    QComboBox* DirectoryList() const;
    QComboBox* NameList() const;

    void OnInitDialog();
    void OnNameSelChange();
    void OnDirectorySelChange();
    void OnBrowse();
    void OnAdd();
    void OnDelete();
    void OnOK();
    // Cancel puts the directory back on the file it showed when opened.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillLists();
    // Company, fax number and attention from the directory's current texts.
    void ShowCurrentTexts();
    void ClearDetails();
    void TakeNameSelection(int index);
    void SwitchDirectory(const QString& path);
    void SwitchTo(const QString& path, bool keepName);
    bool IsValidEntry() const;
    // The entry stored and written; false when the file could not be
    // written (the entry then as it was).
    bool StoreEntry();
    // The controls' texts into the values as they are (typing, selections).
    void ReadValues();
    // The same with the length checks (Add, OK); false after a refusal.
    bool TakeValues();
    // The values into the controls.
    void ShowValues();
    void SetNameItems(QStringList items);
    void SelectName(int index);
    int NameSelection();
    QString ValidFaxNumberMessage() const;

    DirVariant m_variant;
    const DirControlIds* m_ids;
    CQorDir& m_dir;
    CDialogModel m_model;
    QString m_directoryText;
    QString m_startPath; // the directory's file when the dialog opened
    QString m_nameText;
    QString m_companyText;
    QString m_faxNumberText;
    QString m_attentionText;
    bool m_initialised = false;
};

// Adds the texts of the program's form of the dialog to the string table:
// the library's under template 102, the client's under 103 (template 102 is
// another dialog's in the client). Harmless again.
void RegisterDirControlDlgStrings(DirVariant variant);
