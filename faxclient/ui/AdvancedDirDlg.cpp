#include "faxclient/ui/AdvancedDirDlg.h"

#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/HelpPrompt.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "shared/faxdialogs/DirectoryBrowse.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdialogs/ImportProgress.h"
#include "shared/faxdirectory/DirEntry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Dlg = CAdvancedDirDlg;

constexpr StringTable::Entry kTexts[] = {
    {DialogTextId(Dlg::IDD, 0), "Advanced Directory Control"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_LEFT_DIRECTORY), "Directory:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_LEFT_ENTRIES), "Name:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_LEFT_COMPANY), "Company:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_LEFT_FAX_NUMBER), "Fax Number:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_LEFT_ATTENTION), "Attention:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_RIGHT_DIRECTORY), "Directory:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_RIGHT_ENTRIES), "Name:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_RIGHT_COMPANY), "Company:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_RIGHT_FAX_NUMBER), "Fax Number:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_RIGHT_ATTENTION), "Attention:"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_BROWSE), "&Browse.."},
    {DialogTextId(Dlg::IDD, Dlg::IDC_MOVE), ">> &Move >>"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_COPY), ">>&Copy >>"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_ADD), "&Add"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_DELETE), "&Delete"},
    {DialogTextId(Dlg::IDD, Dlg::IDC_HELP), "&Help"},
    {DialogTextId(Dlg::IDD, IDOK), "OK"},
    {DialogTextId(Dlg::IDD, IDCANCEL), "Cancel"},
    {Dlg::IDS_INVALID_FAX_NUMBER, "Entry Must have a Valid Fax Number"},
    {Dlg::IDS_MOVE_RIGHT, ">> &Move >>"},
    {Dlg::IDS_MOVE_LEFT, "<< &Move <<"},
    {Dlg::IDS_COPY_RIGHT, ">> &Copy >>"},
    {Dlg::IDS_COPY_LEFT, "<< &Copy <<"},
};

struct SideIds
{
    int directory;
    int entries;
    int company;
    int faxNumber;
    int attention;
};

constexpr SideIds kLeftIds = {Dlg::IDC_LEFT_DIRECTORY, Dlg::IDC_LEFT_ENTRIES, Dlg::IDC_LEFT_COMPANY,
                              Dlg::IDC_LEFT_FAX_NUMBER, Dlg::IDC_LEFT_ATTENTION};
constexpr SideIds kRightIds = {Dlg::IDC_RIGHT_DIRECTORY, Dlg::IDC_RIGHT_ENTRIES, Dlg::IDC_RIGHT_COMPANY,
                               Dlg::IDC_RIGHT_FAX_NUMBER, Dlg::IDC_RIGHT_ATTENTION};

const SideIds& IdsOf(int side)
{
    return side == Dlg::Right ? kRightIds : kLeftIds;
}

// The side a control belongs to, or 0 for the buttons.
int SideOfControl(int id)
{
    for (const int side : {Dlg::Left, Dlg::Right}) {
        const SideIds& ids = IdsOf(side);
        if (id == ids.directory || id == ids.entries || id == ids.company || id == ids.faxNumber || id == ids.attention)
            return side;
    }
    return 0;
}

// The lists sort as the system's sorted lists do: without regard to case.
bool SortsBefore(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

const CDirEntry* AttachedEntry(const QListWidgetItem* item)
{
    return reinterpret_cast<const CDirEntry*>(item->data(Qt::UserRole).value<quintptr>());
}

void InsertEntryItem(QListWidget* list, const QString& code, const CDirEntry* entry)
{
    int row = 0;
    while (row < list->count() && !SortsBefore(code, list->item(row)->text()))
        ++row;
    auto* item = new QListWidgetItem(code);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    list->insertItem(row, item);
}

// The selected rows, last first: removing one leaves the rows before it.
std::vector<int> SelectedRowsLastFirst(const QListWidget* list)
{
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.push_back(row);
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace

CAdvancedDirDlg::CAdvancedDirDlg(CQorDir& directory, QWidget* parent) : QDialog(parent), m_left(directory), m_model(IDD)
{
    RegisterAdvancedDirDlgTexts();
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));

    auto* middle = new QVBoxLayout;
    QPushButton* browse = controls.Button(IDC_BROWSE);
    m_move = controls.Button(IDC_MOVE);
    m_copy = controls.Button(IDC_COPY);
    m_add = controls.Button(IDC_ADD);
    m_delete = controls.Button(IDC_DELETE);
    for (QPushButton* button : {browse, m_move, m_copy, m_add, m_delete}) {
        button->setAutoDefault(false);
        middle->addWidget(button);
    }
    middle->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_move, &QPushButton::clicked, this, [this] { OnMove(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });

    auto* sides = new QHBoxLayout;
    sides->addWidget(MakeSide(Left), 1);
    sides->addLayout(middle);
    sides->addWidget(MakeSide(Right), 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = controls.Button(buttons, IDOK, QDialogButtonBox::AcceptRole);
    controls.Button(buttons, IDCANCEL, QDialogButtonBox::RejectRole);
    QPushButton* help = controls.Button(buttons, IDC_HELP, QDialogButtonBox::HelpRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(buttons);

    InstallControlHelp(this);
    // The focus entering a side's control makes that side active.
    for (const int side : {Left, Right}) {
        const SideControls& widgets = Controls(side);
        for (QWidget* control : std::initializer_list<QWidget*>{widgets.directory, widgets.entries, widgets.company,
                                                                widgets.faxNumber, widgets.attention})
            control->installEventFilter(this);
    }

    // Both sides open on the application's file, so they share its
    // directory until one of them switches.
    m_startPath = m_left.CurrentPath();
    m_dirText[Index(Right)] = m_left.CurrentPath();
    FillSide(Right);
    m_active = Left;
    m_dirText[Index(Left)] = m_left.CurrentPath();
    FillSide(Left);
    Controls(Left).company->setFocus(Qt::OtherFocusReason);
    FillControls();
}

CAdvancedDirDlg::~CAdvancedDirDlg()
{
    // A dialog that never ran to its end loses nothing either.
    CloseRight();
}

QWidget* CAdvancedDirDlg::MakeSide(int side)
{
    const SideIds& ids = IdsOf(side);
    auto* panel = new QWidget(this);
    const CDialogControls controls(panel, IDD);
    SideControls& widgets = Controls(side);
    SideValues& values = Values(side);

    widgets.directory = controls.DropList(ids.directory);
    widgets.entries = controls.Control<QListWidget>(ids.entries);
    widgets.entries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    widgets.company = controls.Edit(ids.company);
    widgets.faxNumber = controls.Edit(ids.faxNumber);
    widgets.attention = controls.Edit(ids.attention);

    m_model.BindText(ids.company, &values.company);
    m_model.BindText(ids.faxNumber, &values.faxNumber);
    m_model.BindText(ids.attention, &values.attention);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controls.Label(ids.directory, widgets.directory));
    layout->addWidget(widgets.directory);
    layout->addWidget(controls.Label(ids.entries, widgets.entries));
    layout->addWidget(widgets.entries, 1);
    auto* form = new QFormLayout;
    form->addRow(controls.Label(ids.company, widgets.company), widgets.company);
    form->addRow(controls.Label(ids.faxNumber, widgets.faxNumber), widgets.faxNumber);
    form->addRow(controls.Label(ids.attention, widgets.attention), widgets.attention);
    layout->addLayout(form);

    connect(widgets.entries, &QListWidget::itemSelectionChanged, this, [this, side] { OnEntrySelection(side); });
    connect(widgets.directory, &QComboBox::activated, this,
            [this, side](int index) { OnDirectoryChosen(side, Controls(side).directory->itemText(index)); });
    // The user's typing only: the dialog filling a box is no edit.
    for (QLineEdit* edit : {widgets.company, widgets.faxNumber, widgets.attention})
        connect(edit, &QLineEdit::textEdited, this, [this, side] { OnDetailEdited(side); });
    return panel;
}

CQorDir& CAdvancedDirDlg::Directory(int side) const
{
    return side == Right && m_right ? *m_right : m_left;
}

void CAdvancedDirDlg::TakeValues()
{
    UpdateData(m_model, this, true);
}

void CAdvancedDirDlg::FillControls()
{
    UpdateData(m_model, this, false);
}

void CAdvancedDirDlg::FillSide(int side)
{
    SideControls& widgets = Controls(side);
    CQorDir& directory = Directory(side);
    {
        const QSignalBlocker blockDirectory(widgets.directory);
        const QSignalBlocker blockEntries(widgets.entries);
        widgets.directory->clear();
        QStringList files;
        for (const QString& file : directory.RecentFiles())
            files << file;
        std::stable_sort(files.begin(), files.end(), SortsBefore);
        widgets.directory->addItems(files);
        widgets.directory->setCurrentIndex(files.indexOf(m_dirText[Index(side)]));

        widgets.entries->clear();
        for (DirPosition position = directory.GetFirstEntryPosition(); position;) {
            const std::string code = directory.GetNextEntry(position);
            InsertEntryItem(widgets.entries, kwvd::FromCp1252(code), directory.CurrentEntry());
        }
    }
    ShowDetails(side);
    UpdateButtons(side);
}

void CAdvancedDirDlg::ShowDetails(int side)
{
    SideValues& values = Values(side);
    values = {};
    const QList<QListWidgetItem*> selected = Controls(side).entries->selectedItems();
    if (selected.size() == 1) {
        if (const CDirEntry* entry = AttachedEntry(selected.front())) {
            values.company = kwvd::FromCp1252(entry->m_company);
            values.faxNumber = kwvd::FromCp1252(entry->m_faxNumber);
            values.attention = kwvd::FromCp1252(entry->m_attention);
        }
    }
    FillControls();
}

void CAdvancedDirDlg::UpdateButtons(int side)
{
    // The host's directory is read-only, and one directory shown on both
    // sides has nowhere to move or copy to.
    const bool readOnly = Directory(side).IsImported();
    const bool otherReadOnly = Directory(Other(side)).IsImported();
    const bool twoDirectories = !SidesShareDirectory();
    m_add->setEnabled(!readOnly);
    m_delete->setEnabled(!readOnly);
    m_move->setEnabled(!readOnly && !otherReadOnly && twoDirectories);
    m_copy->setEnabled(!otherReadOnly && twoDirectories);
    const SideIds& ids = IdsOf(side);
    for (const int id : {ids.company, ids.faxNumber, ids.attention}) {
        m_model.Control(id).enabled = !readOnly;
        if (QWidget* box = FindDialogControl(this, id))
            box->setEnabled(!readOnly);
    }
    m_move->setText(LoadResString(side == Left ? IDS_MOVE_RIGHT : IDS_MOVE_LEFT));
    m_copy->setText(LoadResString(side == Left ? IDS_COPY_RIGHT : IDS_COPY_LEFT));
}

void CAdvancedDirDlg::SetActiveSide(int side)
{
    m_active = side;
    UpdateButtons(side);
}

void CAdvancedDirDlg::RefillOther(int side)
{
    FillSide(Other(side));
    UpdateButtons(m_active);
}

bool CAdvancedDirDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        bool named = false;
        const int id = watched->objectName().toInt(&named);
        if (const int side = named ? SideOfControl(id) : 0)
            SetActiveSide(side);
    }
    return QDialog::eventFilter(watched, event);
}

void CAdvancedDirDlg::OnEntrySelection(int side)
{
    FillControls();
    ShowDetails(side);
    QListWidget* other = Controls(Other(side)).entries;
    {
        const QSignalBlocker block(other);
        other->clearSelection();
    }
    TakeValues();
}

void CAdvancedDirDlg::OnDirectoryChosen(int side, const QString& path)
{
    Controls(side).directory->setCurrentIndex(Controls(side).directory->findText(path, Qt::MatchExactly));
    SwitchSide(side, path);
}

void CAdvancedDirDlg::SwitchSide(int side, const QString& path)
{
    TakeValues();
    Directory(Other(side)).Save();
    bool otherChanged = false;
    if (side == Left) {
        const QString rightShown = m_dirText[Index(Right)];
        {
            const CImportProgress progress(m_left, this);
            m_dirText[Index(Left)] = m_left.SwitchDirectory(path);
        }
        // The right side stays on its file when the left leaves it.
        if (SidesShareDirectory() && m_left.CurrentPath() != rightShown && !rightShown.isEmpty()) {
            GiveRightItsOwn(rightShown);
            otherChanged = true;
        }
        otherChanged |= ShareWhenSameFile();
        if (SidesShareDirectory())
            m_dirText[Index(Right)] = m_left.CurrentPath();
    } else if (path == m_left.CurrentPath()) {
        CloseRight();
        m_dirText[Index(Right)] = path;
    } else {
        if (SidesShareDirectory())
            m_right = std::make_unique<CQorDir>(m_left);
        {
            const CImportProgress progress(*m_right, this);
            m_dirText[Index(Right)] = m_right->SwitchDirectory(path);
        }
        // A failed switch went back to the left's file.
        otherChanged |= ShareWhenSameFile();
    }
    FillSide(side);
    if (otherChanged)
        RefillOther(side);
    FillControls();
}

void CAdvancedDirDlg::GiveRightItsOwn(const QString& path)
{
    auto right = std::make_unique<CQorDir>(m_left);
    right->SetCurrentPath(path);
    const CImportProgress progress(*right, this);
    // The file the left side named may not be made yet.
    right->LoadDirectory(CQorDir::MissingFile::LeaveUnmade);
    m_right = std::move(right);
}

bool CAdvancedDirDlg::ShareWhenSameFile()
{
    if (!m_right || m_right->CurrentPath() != m_left.CurrentPath())
        return false;
    const bool rightWrites = m_right->IsDirty() && !m_right->IsImported();
    CloseRight();
    // The file now holds the right's changes, which the left has not seen.
    if (rightWrites) {
        m_left.Close();
        const CImportProgress progress(m_left, this);
        m_left.LoadDirectory();
        m_dirText[Index(Left)] = m_left.CurrentPath();
    }
    m_dirText[Index(Right)] = m_left.CurrentPath();
    return true;
}

void CAdvancedDirDlg::CloseRight()
{
    if (!m_right)
        return;
    m_right->Close();
    m_right.reset();
}

void CAdvancedDirDlg::OnBrowse()
{
    const QString path = BrowseForDirectoryFile(Directory(m_active));
    if (!path.isEmpty())
        SwitchSide(m_active, path);
}

void CAdvancedDirDlg::OnCopy()
{
    CopySelected(false);
}

void CAdvancedDirDlg::OnMove()
{
    CopySelected(true);
}

void CAdvancedDirDlg::CopySelected(bool move)
{
    const int side = m_active;
    const int other = Other(side);
    if (SidesShareDirectory() || Directory(other).IsImported() || (move && Directory(side).IsImported()))
        return;
    TakeValues();
    CQorDir& from = Directory(side);
    CQorDir& to = Directory(other);
    std::vector<EntryTexts> chosen;
    for (const int row : SelectedRowsLastFirst(Controls(side).entries)) {
        if (const CDirEntry* entry = AttachedEntry(Controls(side).entries->item(row)))
            chosen.push_back(TextsOf(*entry));
    }
    // What the receiving side held under each code, to take a Move back.
    std::vector<std::optional<EntryTexts>> replaced;
    for (const EntryTexts& entry : chosen) {
        replaced.push_back(to.FindEntry(entry.code) ? std::optional(TextsOf(*to.CurrentEntry())) : std::nullopt);
        CopyEntryTo(entry, to);
    }
    // The receiving file first: a crash between the two writes leaves an
    // entry in both files, never in neither. One that cannot be written
    // makes neither a Copy nor a Move.
    if (to.SaveOrTakeBack() && move) {
        for (const EntryTexts& entry : chosen)
            from.DeleteEntry(entry.code);
        // The moving side cannot let its entries go: the copies go again,
        // so that no Move leaves an entry in two files.
        if (!from.SaveOrTakeBack()) {
            for (size_t i = 0; i < chosen.size(); ++i) {
                if (replaced[i])
                    CopyEntryTo(*replaced[i], to);
                else
                    to.DeleteEntry(chosen[i].code);
            }
            to.SaveOrTakeBack();
        }
    }
    // Both sides as their files hold them now.
    RefillKeepingSelection(other);
    RefillKeepingSelection(side);
    UpdateButtons(m_active);
    FillControls();
}

CAdvancedDirDlg::EntryTexts CAdvancedDirDlg::TextsOf(const CDirEntry& entry)
{
    return {entry.m_code, entry.m_company, entry.m_faxNumber, entry.m_attention};
}

void CAdvancedDirDlg::CopyEntryTo(const EntryTexts& entry, CQorDir& directory)
{
    if (directory.FindEntry(entry.code))
        directory.UpdateEntry(entry.code, entry.company, entry.faxNumber, entry.attention);
    else
        directory.AddEntry(entry.code, entry.company, entry.faxNumber, entry.attention);
}

void CAdvancedDirDlg::RefillKeepingSelection(int side)
{
    QListWidget* list = Controls(side).entries;
    QStringList selected;
    for (const QListWidgetItem* item : list->selectedItems())
        selected << item->text();
    FillSide(side);
    {
        const QSignalBlocker block(list);
        for (const QString& code : selected) {
            for (QListWidgetItem* item : list->findItems(code, Qt::MatchExactly))
                item->setSelected(true);
        }
    }
    ShowDetails(side);
}

void CAdvancedDirDlg::OnDelete()
{
    const int side = m_active;
    if (Directory(side).IsImported())
        return;
    TakeValues();
    QListWidget* list = Controls(side).entries;
    for (const int row : SelectedRowsLastFirst(list))
        Directory(side).DeleteEntry(kwvd::ToCp1252(list->item(row)->text()));
    // Gone from the list once gone from the file; a file that cannot be
    // written keeps them, and the list shows them still.
    const bool written = Directory(side).SaveOrTakeBack();
    if (written) {
        const QSignalBlocker block(list);
        list->clearSelection();
    }
    RefillKeepingSelection(side);
    if (SidesShareDirectory())
        RefillOther(side);
    UpdateButtons(m_active);
    FillControls();
}

void CAdvancedDirDlg::OnAdd()
{
    const int side = m_active;
    if (Directory(side).IsImported())
        return;
    TakeValues();
    // The directory control dialog may switch files: the other side's file
    // must already hold what that side changed.
    Directory(Other(side)).Save();
    {
        CDirControlDlg dialog(DirVariant::Client, Directory(side), this);
        dialog.exec();
    }
    // The dialog wrote what it stored; nothing is left unwritten on screen.
    Directory(side).SaveOrTakeBack();
    bool otherChanged = SidesShareDirectory();
    if (SidesShareDirectory()) {
        // One directory on both sides: both show where it is now.
        m_dirText[Index(Left)] = m_dirText[Index(Right)] = m_left.CurrentPath();
    } else {
        m_dirText[Index(side)] = Directory(side).CurrentPath();
        otherChanged |= ShareWhenSameFile();
    }
    FillSide(side);
    if (otherChanged)
        RefillOther(side);
    FillControls();
}

void CAdvancedDirDlg::OnDetailEdited(int side)
{
    TakeValues();
    const QList<QListWidgetItem*> selected = Controls(side).entries->selectedItems();
    if (selected.size() != 1)
        return;
    CQorDir& directory = Directory(side);
    const std::string code = kwvd::ToCp1252(selected.front()->text());
    if (!directory.FindEntry(code))
        return;
    const SideValues& values = Values(side);
    const std::string faxNumber = kwvd::ToCp1252(values.faxNumber);
    if (!faxNumber.empty() && directory.IsValidFaxNumber(faxNumber)) {
        directory.UpdateEntry(code, kwvd::ToCp1252(values.company), faxNumber, kwvd::ToCp1252(values.attention));
        // Each change of the text is on disk before the next key; one the
        // file cannot take is undone in the boxes too.
        if (!directory.SaveOrTakeBack()) {
            RefillKeepingSelection(side);
            if (SidesShareDirectory())
                RefillOther(side);
            UpdateButtons(m_active);
        }
        return;
    }
    AfxMessageBox(IDS_INVALID_FAX_NUMBER, MB_ICONEXCLAMATION);
}

void CAdvancedDirDlg::OnHelp()
{
    HelpRequest request;
    request.item = this;
    request.owner = this;
    request.contextId = kDialogHelpContext;
    SendHelpRequest(request);
}

void CAdvancedDirDlg::done(int result)
{
    // What the user typed into the detail boxes reaches the application's
    // file now, not only when the client ends; a file OK keeps is made.
    if (result == QDialog::Accepted)
        m_left.SaveMakingFile();
    else
        m_left.Save();
    CloseRight();
    // Cancel takes back the switch of the application's directory, not the
    // entries changed on the way.
    if (result != QDialog::Accepted && m_left.CurrentPath() != m_startPath) {
        const CImportProgress progress(m_left, this);
        m_left.SwitchDirectory(m_startPath);
    }
    QDialog::done(result);
}

void RegisterAdvancedDirDlgTexts()
{
    StringTable::Add(kTexts);
}

bool RunAdvancedDirDlg(CQorDir& directory, QWidget* parent)
{
    CAdvancedDirDlg dialog(directory, parent);
    return dialog.exec() == QDialog::Accepted;
}
