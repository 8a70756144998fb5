#pragma once
// "Advanced Directory Control": the application's fax directory on the left
// and a second directory on the right, side by side, with their entries
// moved, copied, deleted, added and edited in place. Every change reaches
// the directories at once; Cancel undoes nothing.
//
// The left side is the directory given (not owned). The right side owns a
// copy of it (the client's copy: settings and recent files, no entries)
// while it shows another file; while both sides show one file the right
// side works on the left's directory, so neither side's save can overwrite
// what the other changed, and Move and Copy are off. Add, Delete, Move and
// Copy and every change typed into a detail box write the directories they
// change at once (the receiving one first), so a crash after any of them
// loses nothing. A change a file cannot take is not made: a Move whose
// receiving file fails leaves the moving side as it was, and one whose
// moving file fails takes the copies back, so an entry is never in no file
// and never in two; the user is told once and both sides show what their
// files hold. A switch to another file saves the other side first.
//
// Each entry list item carries its CDirEntry; a side whose directory loses
// entries is filled again before its items are read.

#include "platform/ui/DialogModel.h"
#include "shared/faxdirectory/QorDir.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <string>

class CDirEntry;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CAdvancedDirDlg : public QDialog
{
public:
    enum {
        IDD = 149
    };
    enum ControlId : int {
        IDC_LEFT_DIRECTORY = 1105,
        IDC_LEFT_ENTRIES = 1108,
        IDC_LEFT_COMPANY = 1110,
        IDC_LEFT_FAX_NUMBER = 1112,
        IDC_LEFT_ATTENTION = 1113,
        IDC_RIGHT_DIRECTORY = 1107,
        IDC_RIGHT_ENTRIES = 1104,
        IDC_RIGHT_COMPANY = 1115,
        IDC_RIGHT_FAX_NUMBER = 1116,
        IDC_RIGHT_ATTENTION = 1117,
        IDC_BROWSE = 1106,
        IDC_MOVE = 1114,
        IDC_COPY = 1109,
        IDC_ADD = 1111,
        IDC_DELETE = 1118,
        IDC_HELP = 57670,
    };
    // The string table's texts of the dialog.
    enum StringId : UINT {
        IDS_INVALID_FAX_NUMBER = 24700,
        IDS_MOVE_RIGHT = 24738,
        IDS_MOVE_LEFT = 24739,
        IDS_COPY_RIGHT = 24740,
        IDS_COPY_LEFT = 24741,
    };
    // The dialog's own help topic; F1 on a control asks for the control's
    // pop-up (kControlHelpBase plus its id).
    static constexpr DWORD kDialogHelpContext = 0x20000 + IDD;

    enum Side : int {
        Left = 1,
        Right = 2,
    };

    explicit CAdvancedDirDlg(CQorDir& directory, QWidget* parent = nullptr);
    ~CAdvancedDirDlg() override;

    // OK and Cancel write the left directory and close the right one; OK
    // makes the left's file when it is a new name, Cancel puts the left back
    // on the file it started on. A name Browse gave is made into a file only
    // by the first save of its directory.
    void done(int result) override;

    int ActiveSide() const { return m_active; }
    // The directory a side works on, and whether the right side shares the
    // left's.
    CQorDir& Directory(int side) const;
    bool SidesShareDirectory() const { return !m_right; }
    const QString& DirectoryText(int side) const { return m_dirText[Index(side)]; }

    // The dialog's operations, as their buttons run them.
    void OnBrowse();
    void OnCopy();
    void OnMove();
    void OnAdd();
    void OnDelete();
    void OnHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SideControls
    {
        QComboBox* directory = nullptr;
        QListWidget* entries = nullptr;
        QLineEdit* company = nullptr;
        QLineEdit* faxNumber = nullptr;
        QLineEdit* attention = nullptr;
    };
    struct SideValues
    {
        QString company;
        QString faxNumber;
        QString attention;
    };

    static int Index(int side) { return side == Right ? 1 : 0; }
    static int Other(int side) { return side == Right ? Left : Right; }
    SideControls& Controls(int side) { return m_controls[Index(side)]; }
    SideValues& Values(int side) { return m_values[Index(side)]; }

    QWidget* MakeSide(int side);
    void TakeValues();
    void FillControls();

    void FillSide(int side);
    void ShowDetails(int side);
    void UpdateButtons(int side);
    void SetActiveSide(int side);
    // The other side filled again after its directory lost entries, the
    // buttons still those of the active side.
    void RefillOther(int side);

    void OnEntrySelection(int side);
    void OnDirectoryChosen(int side, const QString& path);
    void SwitchSide(int side, const QString& path);
    void OnDetailEdited(int side);
    struct EntryTexts
    {
        std::string code;
        std::string company;
        std::string faxNumber;
        std::string attention;
    };
    static EntryTexts TextsOf(const CDirEntry& entry);
    void CopySelected(bool move);
    static void CopyEntryTo(const EntryTexts& entry, CQorDir& directory);
    // The side filled again from its directory, the codes selected before
    // selected again where still listed.
    void RefillKeepingSelection(int side);

    // The right side on its own directory of path, loaded; it shared the
    // left's until now.
    void GiveRightItsOwn(const QString& path);
    // Back to sharing when the right directory shows the left's file: the
    // right saved, and the left read again when that wrote the file. True
    // when the right directory went.
    bool ShareWhenSameFile();
    void CloseRight();

    CQorDir& m_left;
    std::unique_ptr<CQorDir> m_right; // null while the sides share the left's
    std::array<QString, 2> m_dirText;
    std::array<SideValues, 2> m_values;
    std::array<SideControls, 2> m_controls;
    int m_active = Left;
    QString m_startPath; // the application's file when the dialog opened
    CDialogModel m_model;
    QPushButton* m_move = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
};

// Adds the dialog's UK English texts to the string table; harmless again.
void RegisterAdvancedDirDlgTexts();

// The dialog run modally over parent on the directory; true on OK.
bool RunAdvancedDirDlg(CQorDir& directory, QWidget* parent);
