#include "shared/faxdialogs/DirControlDlg.h"

#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "shared/faxdialogs/DirectoryBrowse.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdialogs/ImportProgress.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr DirControlIds kLibraryIds{102, 1027, 1025, 1023, 1019, 1020, 1022, 1026, 1024};
constexpr DirControlIds kClientIds{103, 1029, 1024, 1022, 1016, 1018, 1021, 1027, 1031};

// The client's string of the invalid entry's message.
constexpr UINT IDS_VALID_FAX_NUMBER = 24700;
constexpr char kValidFaxNumber[] = "Entry Must have a Valid Fax Number";

QString Wide(const std::string& text)
{
    return kwvd::FromCp1252(text);
}

std::string Narrow(const QString& text)
{
    return kwvd::ToCp1252(text);
}

// The order of a sorted list box: letters without regard to case, and
// names that differ only in case in a fixed order.
bool SortsBefore(const QString& a, const QString& b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

CDirControlDlg::CDirControlDlg(DirVariant variant, CQorDir& directory, QWidget* parent)
    : QDialog(parent), m_variant(variant), m_ids(&Ids(variant)), m_dir(directory), m_model(Ids(variant).dialog)
{
    RegisterDirControlDlgStrings(variant);
    SetLengthCheckText(m_model, variant);
    const DirControlIds& ids = *m_ids;
    const CDialogControls controls(this, ids.dialog);
    setWindowTitle(controls.Text(0));

    QComboBox* directoryList = controls.DropList(ids.directory);
    directoryList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    directoryList->setMinimumContentsLength(32);
    QPushButton* browse = controls.Button(ids.browse);
    auto* top = new QHBoxLayout;
    top->addWidget(controls.Label(ids.directory, directoryList));
    top->addWidget(directoryList, 1);
    top->addWidget(browse);

    // The client's form gathers the entry's fields in a "Details" group.
    QWidget* detailsParent = this;
    QGroupBox* group = nullptr;
    if (variant == DirVariant::Client) {
        group = controls.TitledGroup(IDC_DETAILS_GROUP);
        detailsParent = group;
    }
    const CDialogControls details = controls.In(detailsParent);
    auto* nameList = details.Control<QComboBox>(ids.name);
    nameList->setEditable(true);
    nameList->setInsertPolicy(QComboBox::NoInsert);
    // A typed name is the user's: no completion changes it to an entry's.
    nameList->setCompleter(nullptr);
    nameList->setMinimumContentsLength(kNameLimit + 2);
    LimitTypedLength(nameList->lineEdit(), kNameLimit);
    QLineEdit* company = details.Edit(ids.company, kCompanyLimit);
    QLineEdit* faxNumber = details.Edit(ids.faxNumber, kFaxNumberLimit);
    QLineEdit* attention = details.Edit(ids.attention, kAttentionLimit);
    const int charWidth = fontMetrics().averageCharWidth();
    nameList->setMaximumWidth(charWidth * (kNameLimit + 10));
    company->setMinimumWidth(charWidth * (kCompanyLimit - 10));
    faxNumber->setMaximumWidth(charWidth * (kFaxNumberLimit + 4));
    attention->setMaximumWidth(charWidth * (kAttentionLimit + 4));
    auto* form = new QFormLayout;
    form->addRow(details.Label(ids.name, nameList), nameList);
    form->addRow(details.Label(ids.company, company), company);
    form->addRow(details.Label(ids.faxNumber, faxNumber), faxNumber);
    form->addRow(details.Label(ids.attention, attention), attention);
    if (group != nullptr)
        group->setLayout(form);

    QPushButton* ok = controls.Button(IDC_OK);
    QPushButton* cancel = controls.Button(IDC_CANCEL);
    QPushButton* add = controls.Button(ids.add);
    QPushButton* del = controls.Button(ids.del);
    ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addSpacing(charWidth * 2);
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);

    auto* middle = new QHBoxLayout;
    if (group != nullptr)
        middle->addWidget(group, 1);
    else
        middle->addLayout(form, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_model.BindText(ids.name, &m_nameText, kNameLimit);
    m_model.BindText(ids.company, &m_companyText, kCompanyLimit);
    m_model.BindText(ids.faxNumber, &m_faxNumberText, kFaxNumberLimit);
    m_model.BindText(ids.attention, &m_attentionText, kAttentionLimit);
    for (const int id : {ids.directory, ids.add, ids.del})
        m_model.Control(id);

    connect(directoryList, &QComboBox::activated, this, [this] { OnDirectorySelChange(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(nameList, &QComboBox::activated, this, [this] { OnNameSelChange(); });
    connect(nameList->lineEdit(), &QLineEdit::textEdited, this, [this] { ReadValues(); });
    for (QLineEdit* edit : {company, faxNumber, attention})
        connect(edit, &QLineEdit::textEdited, this, [this] { ReadValues(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    InstallControlHelp(this);
    ClickButtonsOnMnemonicAtOnce(this);
}

const DirControlIds& CDirControlDlg::Ids(DirVariant variant)
{
    return variant == DirVariant::Library ? kLibraryIds : kClientIds;
}

void CDirControlDlg::SetName(const std::string& name)
{
    m_nameText = Wide(name);
}

std::string CDirControlDlg::Name() const
{
    return Narrow(m_nameText);
}

std::string CDirControlDlg::Company() const
{
    return Narrow(m_companyText);
}

std::string CDirControlDlg::FaxNumber() const
{
    return Narrow(m_faxNumberText);
}

std::string CDirControlDlg::Attention() const
{
    return Narrow(m_attentionText);
}

QComboBox* CDirControlDlg::DirectoryList() const
{
    return FindDialogControl<QComboBox>(this, m_ids->directory);
}

QComboBox* CDirControlDlg::NameList() const
{
    return FindDialogControl<QComboBox>(this, m_ids->name);
}

void CDirControlDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
    if (m_variant == DirVariant::Library)
        CenterOnDesktop(this);
}

void CDirControlDlg::OnInitDialog()
{
    m_initialised = true;
    m_startPath = m_dir.CurrentPath();
    m_directoryText = m_dir.CurrentPath();
    FillLists();
    if (QWidget* company = FindDialogControl(this, m_ids->company))
        company->setFocus(Qt::OtherFocusReason);
}

void CDirControlDlg::SetNameItems(QStringList items)
{
    std::sort(items.begin(), items.end(), SortsBefore);
    DialogControlState& names = m_model.Control(m_ids->name);
    names.items = std::move(items);
    names.selection = -1;
}

void CDirControlDlg::SelectName(int index)
{
    m_model.Control(m_ids->name).selection = index;
}

int CDirControlDlg::NameSelection()
{
    return m_model.Control(m_ids->name).selection;
}

void CDirControlDlg::FillLists()
{
    DialogControlState& directories = m_model.Control(m_ids->directory);
    directories.items.clear();
    for (const QString& path : m_dir.RecentFiles())
        directories.items << path;
    directories.selection = static_cast<int>(directories.items.indexOf(m_directoryText));

    QStringList names;
    for (DirPosition position = m_dir.GetFirstEntryPosition(); position;)
        names << Wide(m_dir.GetNextEntry(position));
    SetNameItems(std::move(names));
    SelectName(static_cast<int>(m_model.Control(m_ids->name).items.indexOf(m_nameText)));

    const DirAddressKind kind = m_dir.ClassifyAddress(Narrow(m_nameText));
    if (m_variant == DirVariant::Client && kind != DirAddressKind::DirectoryEntry)
        ClearDetails();
    else
        ShowCurrentTexts();
    if (m_nameText.isEmpty())
        TakeNameSelection(NameSelection());

    // The host directory is read-only.
    const bool writable = !m_dir.IsImported();
    for (const int id : {m_ids->add, m_ids->del, m_ids->company, m_ids->faxNumber, m_ids->attention})
        m_model.Control(id).enabled = writable;
    ShowValues();
}

void CDirControlDlg::ShowCurrentTexts()
{
    m_companyText = Wide(m_dir.Company());
    m_faxNumberText = Wide(m_dir.FaxNumber());
    m_attentionText = Wide(m_dir.Attention());
}

void CDirControlDlg::ClearDetails()
{
    m_companyText.clear();
    m_faxNumberText.clear();
    m_attentionText.clear();
}

void CDirControlDlg::TakeNameSelection(int index)
{
    const QStringList& items = m_model.Control(m_ids->name).items;
    if (index < 0 && !items.isEmpty())
        index = 0;
    if (index >= 0 && index < items.size()) {
        SelectName(index);
        m_nameText = items[index];
    }
    m_dir.ClassifyAddress(Narrow(m_nameText));
    ShowCurrentTexts();
}

void CDirControlDlg::OnNameSelChange()
{
    ReadValues();
    TakeNameSelection(NameSelection());
    ShowValues();
}

void CDirControlDlg::OnDirectorySelChange()
{
    ReadValues();
    SwitchTo(m_directoryText, false);
}

void CDirControlDlg::OnBrowse()
{
    const QString path = BrowseForDirectoryFile(m_dir);
    if (path.isEmpty())
        return;
    ReadValues();
    // Kept as chosen: file names are case-sensitive here.
    SwitchTo(path, true);
}

void CDirControlDlg::SwitchDirectory(const QString& path)
{
    const CWaitCursor wait;
    const CImportProgress progress(m_dir, this);
    // Reports its own failures; an empty text when no file could be opened.
    m_directoryText = m_dir.SwitchDirectory(path);
}

void CDirControlDlg::SwitchTo(const QString& path, bool keepName)
{
    SwitchDirectory(path);
    if (!keepName)
        m_nameText.clear();
    FillLists();
}

QString CDirControlDlg::ValidFaxNumberMessage() const
{
    if (m_variant == DirVariant::Client)
        return LoadResString(IDS_VALID_FAX_NUMBER);
    return QString::fromLatin1(kValidFaxNumber);
}

bool CDirControlDlg::IsValidEntry() const
{
    if (m_nameText.isEmpty())
        return false;
    const std::string faxNumber = Narrow(m_faxNumberText);
    if (faxNumber.empty() || !m_dir.IsValidFaxNumber(faxNumber)) {
        Prompts().MessageBox(ValidFaxNumberMessage(), {}, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CDirControlDlg::StoreEntry()
{
    // Nothing is written into the host directory: it is read-only.
    if (m_dir.IsImported())
        return true;
    // The name as the directory keeps it, so the list and the entry agree.
    m_nameText = Wide(Narrow(m_nameText));
    const std::string code = Narrow(m_nameText);
    if (m_dir.FindEntry(code))
        m_dir.UpdateEntry(code, Narrow(m_companyText), Narrow(m_faxNumberText), Narrow(m_attentionText));
    else
        m_dir.AddEntry(code, Narrow(m_companyText), Narrow(m_faxNumberText), Narrow(m_attentionText));
    // On disk before the user's next step. One that cannot be written is
    // not made (the user was told why): the list stays as the file is, the
    // typed texts stay for another try.
    if (!m_dir.SaveOrTakeBack())
        return false;
    QStringList& items = m_model.Control(m_ids->name).items;
    if (!items.contains(m_nameText)) {
        const auto at = std::lower_bound(items.begin(), items.end(), m_nameText, SortsBefore);
        items.insert(at, m_nameText);
    }
    SelectName(static_cast<int>(m_model.Control(m_ids->name).items.indexOf(m_nameText)));
    ShowValues();
    return true;
}

void CDirControlDlg::OnAdd()
{
    if (!TakeValues())
        return;
    if (IsValidEntry())
        StoreEntry();
}

void CDirControlDlg::OnDelete()
{
    ReadValues();
    if (m_nameText.isEmpty())
        return;
    // Gone from the file before it goes from the list; a file that cannot
    // be written keeps the entry, and the list with it.
    if (m_dir.DeleteEntry(Narrow(m_nameText)) && !m_dir.SaveOrTakeBack())
        return;
    QStringList& items = m_model.Control(m_ids->name).items;
    const int index = static_cast<int>(items.indexOf(m_nameText));
    if (index >= 0) {
        items.removeAt(index);
        SelectName(items.isEmpty() ? -1 : std::min(index, static_cast<int>(items.size()) - 1));
    } else if (m_variant == DirVariant::Library) {
        SelectName(-1);
    }
    // The client leaves the list as it was when the name is none of its
    // items, and with it the name typed.
    if (index >= 0 || m_variant == DirVariant::Library) {
        const int selection = NameSelection();
        m_nameText = selection >= 0 ? items[selection] : QString();
    }
    m_dir.ClassifyAddress(Narrow(m_nameText));
    ShowCurrentTexts();
    ShowValues();
}

void CDirControlDlg::OnOK()
{
    if (!TakeValues())
        return;
    // The host directory's details cannot be edited, so they may still be
    // another entry's: the name's own are confirmed, never those.
    if (m_dir.IsImported()) {
        m_dir.ClassifyAddress(Narrow(m_nameText));
        ShowCurrentTexts();
        ShowValues();
    }
    if (!IsValidEntry())
        return;
    // An entry that could not be written keeps the dialog open.
    if (!StoreEntry())
        return;
    accept();
}

void CDirControlDlg::reject()
{
    // Cancel takes back a switch to another file, not the entries stored on
    // the way; a new name left unused is never made.
    if (m_initialised && !m_startPath.isEmpty() && m_dir.CurrentPath() != m_startPath)
        SwitchDirectory(m_startPath);
    QDialog::reject();
}

void CDirControlDlg::ReadValues()
{
    ReadDialogModel(m_model, this);
    m_directoryText = m_model.Control(m_ids->directory).text;
    m_nameText = m_model.Control(m_ids->name).text;
    m_companyText = m_model.Control(m_ids->company).text;
    m_faxNumberText = m_model.Control(m_ids->faxNumber).text;
    m_attentionText = m_model.Control(m_ids->attention).text;
}

bool CDirControlDlg::TakeValues()
{
    if (!UpdateData(m_model, this, true))
        return false;
    m_directoryText = m_model.Control(m_ids->directory).text;
    return true;
}

void CDirControlDlg::ShowValues()
{
    UpdateData(m_model, this, false);
    // A name typed over the list's selection stays as typed.
    QComboBox* names = NameList();
    if (names->currentIndex() != NameSelection())
        names->setCurrentIndex(NameSelection());
    if (names->currentText() != m_nameText)
        names->setEditText(m_nameText);
}

void RegisterDirControlDlgStrings(DirVariant variant)
{
    const DirControlIds& ids = CDirControlDlg::Ids(variant);
    const auto text = [&ids](int control, const char* value) {
        StringTable::Add(DialogTextId(ids.dialog, static_cast<UINT>(control)), QString::fromUtf8(value));
    };
    text(0, "Directory Control");
    text(ids.directory, "Directory:");
    text(ids.browse, "&Browse..");
    text(ids.name, "Name:");
    text(ids.company, "Company:");
    text(ids.faxNumber, "Fax Number:");
    text(ids.attention, "Attention:");
    text(ids.add, "&Add");
    text(ids.del, "&Delete");
    text(CDirControlDlg::IDC_OK, "&OK");
    text(CDirControlDlg::IDC_CANCEL, "&Cancel");
    if (variant == DirVariant::Client) {
        text(CDirControlDlg::IDC_DETAILS_GROUP, "Details");
        StringTable::Add(IDS_VALID_FAX_NUMBER, QString::fromLatin1(kValidFaxNumber));
    }
}
