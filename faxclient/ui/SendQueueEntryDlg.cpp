#include "faxclient/ui/SendQueueEntryDlg.h"

#include "faxclient/HostProtocol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/ui/AdvancedEntryDlg.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "shared/faxdialogs/StepButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Record fields.
enum Field : int {
    kAuthorityField = 5,
    kStatusField = 8,
    kCancelCodeField = 9,
    kPriorityField = 11,
    kSendDateField = 14,
    kSendTimeField = 15,
    kRetryDateField = 16,
    kRetryTimeField = 17,
    kDestinationField = 23,
    kAttentionField = 25,
    kFromField = 26,
    kConcernsField = 27,
    kLogoCodeField = 31,
    kSignatureCodeField = 32,
    kDepartmentField = 42,
    kToField = 45,
};

// Label and list texts of the template without ids of their own.
enum TextId : int {
    kAuthorityFirstText = 0xFF20, // "Normal", "None", "All"
    kBitmapsMissingText = 0xFF30,
};
constexpr UINT kPriorityFirstText = 24743; // "Hold", "Low", "Normal", "High"
constexpr int kAuthorityCount = 3;
constexpr int kPriorityCount = 4;

// An edit bound to a text member and to a record field; the user's typing
// in an editable one is a change.
struct TextRow
{
    int id;
    QString CSendQueueEntryDlg::*member;
    int field;
    bool editable;
};

const TextRow kTextRows[] = {
    {CSendQueueEntryDlg::IDC_FROM, &CSendQueueEntryDlg::From, kFromField, true},
    {CSendQueueEntryDlg::IDC_TO, &CSendQueueEntryDlg::To, kToField, true},
    {CSendQueueEntryDlg::IDC_ATTENTION, &CSendQueueEntryDlg::Attention, kAttentionField, true},
    {CSendQueueEntryDlg::IDC_REFERENCE, &CSendQueueEntryDlg::Reference, kConcernsField, true},
    {CSendQueueEntryDlg::IDC_DESTINATION, &CSendQueueEntryDlg::Destination, kDestinationField, true},
    {CSendQueueEntryDlg::IDC_DEPARTMENT, &CSendQueueEntryDlg::Department, kDepartmentField, true},
    {CSendQueueEntryDlg::IDC_LOGO_CODE, &CSendQueueEntryDlg::LogoCode, kLogoCodeField, true},
    {CSendQueueEntryDlg::IDC_SIGNATURE_CODE, &CSendQueueEntryDlg::SignatureCode, kSignatureCodeField, true},
    {CSendQueueEntryDlg::IDC_SEND_DATE, &CSendQueueEntryDlg::SendDate, kSendDateField, false},
    {CSendQueueEntryDlg::IDC_SEND_TIME, &CSendQueueEntryDlg::SendTime, kSendTimeField, false},
    {CSendQueueEntryDlg::IDC_STATUS, &CSendQueueEntryDlg::Status, kStatusField, false},
    {CSendQueueEntryDlg::IDC_CANCEL_CODE, &CSendQueueEntryDlg::CancelCode, kCancelCodeField, false},
    {CSendQueueEntryDlg::IDC_RETRY_DATE, &CSendQueueEntryDlg::RetryDate, kRetryDateField, false},
    {CSendQueueEntryDlg::IDC_RETRY_TIME, &CSendQueueEntryDlg::RetryTime, kRetryTimeField, false},
};

// What a status that is being, or has been, sent or received leaves to edit.
const int kLockedControls[] = {
    CSendQueueEntryDlg::IDC_FROM,           CSendQueueEntryDlg::IDC_TO,
    CSendQueueEntryDlg::IDC_ATTENTION,      CSendQueueEntryDlg::IDC_REFERENCE,
    CSendQueueEntryDlg::IDC_DESTINATION,    CSendQueueEntryDlg::IDC_DIR,
    CSendQueueEntryDlg::IDC_AUTHORITY,      CSendQueueEntryDlg::IDC_PRIORITY,
    CSendQueueEntryDlg::IDC_DEPARTMENT,     CSendQueueEntryDlg::IDC_LOGO_CODE,
    CSendQueueEntryDlg::IDC_SIGNATURE_CODE, CSendQueueEntryDlg::IDC_DAY_UP,
    CSendQueueEntryDlg::IDC_DAY_DOWN,       CSendQueueEntryDlg::IDC_HOUR_UP,
    CSendQueueEntryDlg::IDC_HOUR_DOWN,      CSendQueueEntryDlg::IDC_MINUTE_UP,
    CSendQueueEntryDlg::IDC_MINUTE_DOWN,    CSendQueueEntryDlg::IDC_RELEASE,
};

QString FromRecord(const std::string& text)
{
    return kwvd::FromCp1252(text);
}

std::string ToRecord(const QString& text)
{
    return kwvd::ToCp1252(text);
}

// The list index of a one-digit code, or -1 when the code is no digit from
// first to first + count - 1.
int IndexOfDigit(const std::string& code, int first, int count)
{
    if (code.size() != 1 || code[0] < '0' || code[0] > '9')
        return -1;
    const int index = code[0] - '0' - first;
    return index >= 0 && index < count ? index : -1;
}

} // namespace

const std::array<CSendQueueEntryDlg::StepButtonRow, 6> CSendQueueEntryDlg::kStepButtons = {{
    {IDC_DAY_UP, 86400, true},
    {IDC_DAY_DOWN, -86400, false},
    {IDC_HOUR_UP, 3600, true},
    {IDC_HOUR_DOWN, -3600, false},
    {IDC_MINUTE_UP, 60, true},
    {IDC_MINUTE_DOWN, -60, false},
}};

CSendQueueEntryDlg::CSendQueueEntryDlg(DirectorySource directory, QWidget* parent)
    : QDialog(parent), CDialogModel(IDD), m_directory(std::move(directory))
{
    RegisterClientDialogStrings();
    SetClientCheckTexts(*this);
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    BindFields(controls);

    // The controls are made in the order the user tabs through them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeAddressing(controls));
    layout->addLayout(MakeDetails(controls));
    layout->addLayout(MakeStatus(controls));
    layout->addWidget(MakeDeferredDelivery(controls));
    layout->addWidget(MakeButtons(controls));
    InstallControlHelp(this);
}

void CSendQueueEntryDlg::BindFields(const CDialogControls& controls)
{
    for (const TextRow& row : kTextRows)
        BindText(row.id, &(this->*row.member));
    for (int i = 0; i < kAuthorityCount; ++i)
        Control(IDC_AUTHORITY).items << controls.Text(kAuthorityFirstText + i);
    for (int i = 0; i < kPriorityCount; ++i)
        Control(IDC_PRIORITY).items << LoadResString(kPriorityFirstText + static_cast<UINT>(i));
    BindSelection(IDC_AUTHORITY, &Authority);
    BindSelection(IDC_PRIORITY, &Priority);
}

QLineEdit* CSendQueueEntryDlg::FieldEdit(const CDialogControls& controls, int id)
{
    QLineEdit* box = controls.Edit(id);
    for (const TextRow& row : kTextRows) {
        if (row.id != id)
            continue;
        if (row.editable)
            connect(box, &QLineEdit::textEdited, this, [this] { SetModified(); });
        else
            box->setReadOnly(true);
    }
    return box;
}

QComboBox* CSendQueueEntryDlg::ChoiceList(const CDialogControls& controls, int id)
{
    QComboBox* box = controls.DropList(id);
    connect(box, &QComboBox::activated, this, [this] { SetModified(); });
    return box;
}

void CSendQueueEntryDlg::AddLabelled(const CDialogControls& controls, QGridLayout* grid, int row, int id,
                                     QWidget* field, int column, int span)
{
    grid->addWidget(controls.Label(id, field), row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

QLayout* CSendQueueEntryDlg::MakeAddressing(const CDialogControls& controls)
{
    auto* address = new QGridLayout;
    AddLabelled(controls, address, 0, IDC_FROM, FieldEdit(controls, IDC_FROM));
    AddLabelled(controls, address, 1, IDC_TO, FieldEdit(controls, IDC_TO));
    AddLabelled(controls, address, 2, IDC_ATTENTION, FieldEdit(controls, IDC_ATTENTION));
    AddLabelled(controls, address, 3, IDC_REFERENCE, FieldEdit(controls, IDC_REFERENCE));
    AddLabelled(controls, address, 4, IDC_DESTINATION, FieldEdit(controls, IDC_DESTINATION));
    QPushButton* dir = controls.Button(IDC_DIR);
    address->addWidget(dir, 4, 2);
    connect(dir, &QPushButton::clicked, this, &CSendQueueEntryDlg::OnDirectory);
    return address;
}

QLayout* CSendQueueEntryDlg::MakeDetails(const CDialogControls& controls)
{
    auto* details = new QGridLayout;
    AddLabelled(controls, details, 0, IDC_AUTHORITY, ChoiceList(controls, IDC_AUTHORITY));
    AddLabelled(controls, details, 1, IDC_PRIORITY, ChoiceList(controls, IDC_PRIORITY));
    AddLabelled(controls, details, 0, IDC_DEPARTMENT, FieldEdit(controls, IDC_DEPARTMENT), 2);
    AddLabelled(controls, details, 1, IDC_LOGO_CODE, FieldEdit(controls, IDC_LOGO_CODE), 2);
    AddLabelled(controls, details, 2, IDC_SIGNATURE_CODE, FieldEdit(controls, IDC_SIGNATURE_CODE), 2);
    return details;
}

QLayout* CSendQueueEntryDlg::MakeStatus(const CDialogControls& controls)
{
    auto* status = new QGridLayout;
    AddLabelled(controls, status, 0, IDC_STATUS, FieldEdit(controls, IDC_STATUS), 0, 3);
    AddLabelled(controls, status, 1, IDC_CANCEL_CODE, FieldEdit(controls, IDC_CANCEL_CODE), 0, 3);
    AddLabelled(controls, status, 2, IDC_RETRY_DATE, FieldEdit(controls, IDC_RETRY_DATE));
    AddLabelled(controls, status, 2, IDC_RETRY_TIME, FieldEdit(controls, IDC_RETRY_TIME), 2);
    return status;
}

// "+" above and "-" below the date, the hour and the minute, and Release.
QWidget* CSendQueueEntryDlg::MakeDeferredDelivery(const CDialogControls& controls)
{
    for (size_t i = 0; i < kStepButtons.size(); ++i) {
        m_steps[i] = controls.Control<CStepButton>(kStepButtons[i].id);
        const int seconds = kStepButtons[i].seconds;
        connect(m_steps[i], &CStepButton::clicked, this, [this, seconds] { OnStep(seconds); });
    }
    LoadStepBitmaps();
    const auto step = [this](int id) {
        for (size_t i = 0; i < kStepButtons.size(); ++i)
            if (kStepButtons[i].id == id)
                return m_steps[i];
        return static_cast<CStepButton*>(nullptr);
    };
    QGroupBox* deferBox = controls.TitledGroup(IDC_SEND_DATE);
    const CDialogControls inDefer = controls.In(deferBox);
    auto* defer = new QGridLayout(deferBox);
    QLineEdit* sendDate = FieldEdit(controls, IDC_SEND_DATE);
    QLineEdit* sendTime = FieldEdit(controls, IDC_SEND_TIME);
    auto* hourMinuteUp = new QHBoxLayout;
    auto* hourMinuteDown = new QHBoxLayout;
    for (auto [layout, hour, minute] : {std::tuple{hourMinuteUp, IDC_HOUR_UP, IDC_MINUTE_UP},
                                        std::tuple{hourMinuteDown, IDC_HOUR_DOWN, IDC_MINUTE_DOWN}}) {
        layout->addStretch();
        layout->addWidget(step(hour));
        layout->addSpacing(8);
        layout->addWidget(step(minute));
        layout->addStretch();
    }
    defer->addWidget(step(IDC_DAY_UP), 0, 0, Qt::AlignHCenter);
    defer->addLayout(hourMinuteUp, 0, 1);
    defer->addWidget(sendDate, 1, 0);
    defer->addWidget(sendTime, 1, 1);
    defer->addWidget(step(IDC_DAY_DOWN), 2, 0, Qt::AlignHCenter);
    defer->addLayout(hourMinuteDown, 2, 1);
    QPushButton* release = inDefer.Button(IDC_RELEASE);
    defer->addWidget(release, 1, 2);
    connect(release, &QPushButton::clicked, this, &CSendQueueEntryDlg::OnRelease);
    return deferBox;
}

QWidget* CSendQueueEntryDlg::MakeButtons(const CDialogControls& controls)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    NameDialogControl(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    QPushButton* advanced = controls.Button(buttons, IDC_ADVANCED, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSendQueueEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSendQueueEntryDlg::reject);
    connect(advanced, &QPushButton::clicked, this, &CSendQueueEntryDlg::OnAdvanced);
    return buttons;
}

bool CSendQueueEntryDlg::LoadStepBitmaps()
{
    bool loaded = true;
    for (size_t i = 0; i < kStepButtons.size(); ++i) {
        const QString sign = kStepButtons[i].plus ? QStringLiteral("Add") : QStringLiteral("Sub");
        loaded &= m_steps[i]->LoadBitmaps(sign + QStringLiteral("Up"), sign + QStringLiteral("Down"),
                                          sign + QStringLiteral("Focus"), sign + QStringLiteral("Dsble"));
    }
    if (!loaded)
        Prompts().MessageBox(CDialogControls(this, IDD).Text(kBitmapsMissingText));
    return loaded;
}

void CSendQueueEntryDlg::AttachStepButtons()
{
    for (CStepButton* button : m_steps)
        button->SizeToContent();
}

void CSendQueueEntryDlg::OnInitDialog()
{
    m_initialised = true;
    if (m_record == nullptr)
        return;
    AttachStepButtons();
    for (const TextRow& row : kTextRows) {
        const bool display = row.field == kStatusField || row.field == kCancelCodeField;
        this->*row.member = FromRecord(display ? m_record->GetDisplayField(row.field) : m_record->GetField(row.field));
    }
    m_deferred = m_record->GetDateTime(kSendDateField);
    Authority = IndexOfDigit(m_record->GetField(kAuthorityField), 1, kAuthorityCount);
    Priority = IndexOfDigit(m_record->GetField(kPriorityField), 0, kPriorityCount);
    LockForStatus();
    UpdateData(*this, this, false);
    setWindowTitle(QueueEntryTitle(CDialogControls(this, IDD).Text(0), *m_record));
}

void CSendQueueEntryDlg::LockForStatus()
{
    const std::string status = m_record->GetField(kStatusField);
    const bool locked = !status.empty() && (status[0] == 'A' || status[0] == 'R' || status[0] == 'S');
    for (const int id : kLockedControls)
        Control(id).enabled = !locked;
}

void CSendQueueEntryDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

// The controls are read first, so what the user typed elsewhere stays.
void CSendQueueEntryDlg::OnStep(int seconds)
{
    UpdateData(*this, this, true);
    // An entry without a deferred time steps from now.
    const QDateTime from = m_deferred.isValid() ? m_deferred : kwvd::Clock::Now().toLocalTime();
    m_deferred = from.addSecs(seconds);
    ShowDeferred();
    SetModified();
    UpdateData(*this, this, false);
}

void CSendQueueEntryDlg::OnRelease()
{
    UpdateData(*this, this, true);
    m_deferred = kwvd::Clock::Now().toLocalTime();
    ShowDeferred();
    RetryDate = SendDate;
    RetryTime = SendTime;
    if (Priority == kHold)
        Priority = kNormal;
    SetModified();
    UpdateData(*this, this, false);
}

void CSendQueueEntryDlg::ShowDeferred()
{
    // The date in the order of the record's conversation.
    const RecordValues values = m_record != nullptr ? m_record->Values() : RecordValues{};
    SendDate = FromRecord(CQrecord::FormatTime(m_deferred, false, values));
    SendTime = FromRecord(CQrecord::FormatTime(m_deferred, true, values));
}

void CSendQueueEntryDlg::OnDirectory()
{
    if (!m_directory)
        return;
    UpdateData(*this, this, true);
    CQorDir& directory = m_directory();
    CDirControlDlg dialog(DirVariant::Client, directory, this);
    const int result = dialog.exec();
    // Entries added or deleted there, and the file switched to with OK, are
    // on disk whatever comes next.
    if (m_storeDirectory)
        m_storeDirectory();
    else
        directory.Save();
    if (result != QDialog::Accepted)
        return;
    To = FromRecord(dialog.Company());
    Destination = FromRecord(dialog.FaxNumber());
    Attention = FromRecord(dialog.Attention());
    SetModified();
    UpdateData(*this, this, false);
}

void CSendQueueEntryDlg::OnAdvanced()
{
    CAdvancedEntryDlg dialog(this);
    dialog.SetRecord(m_record);
    dialog.exec();
}

bool CSendQueueEntryDlg::OnOK()
{
    if (!UpdateData(*this, this, true))
        return false;
    if (m_record == nullptr)
        return true;
    // Nothing goes to the host changed without a word: a text too long for
    // its field, or with a character the host cannot hold, is refused here.
    if (m_modified) {
        for (const TextRow& row : kTextRows) {
            if (!row.editable)
                continue;
            const QString refusal =
                HostFieldRefusal(LoadResString(QueueRecord::kFieldNameBase + static_cast<unsigned>(row.field)),
                                 ToRecord(this->*row.member), QueueRecord::Width(row.field, m_record->HostVersion()),
                                 m_record->Conversation());
            if (refusal.isEmpty())
                continue;
            Prompts().MessageBox(refusal, {}, MB_OK | MB_ICONEXCLAMATION);
            if (QWidget* control = FindDialogControl<QWidget>(this, row.id))
                control->setFocus();
            return false;
        }
    }
    if (m_modified) {
        for (const TextRow& row : kTextRows)
            if (row.editable || row.field == kSendDateField || row.field == kSendTimeField)
                m_record->SetField(row.field, ToRecord(this->*row.member));
    }
    // The next retry is never before the deferred delivery.
    const bool retryEarlier = m_record->GetDateTime(kRetryDateField) < m_record->GetDateTime(kSendDateField);
    m_record->SetField(kRetryDateField, ToRecord(retryEarlier ? SendDate : RetryDate));
    m_record->SetField(kRetryTimeField, ToRecord(retryEarlier ? SendTime : RetryTime));
    // A digit no list entry stands for stays as the record has it.
    if (Authority >= 0)
        m_record->SetField(kAuthorityField, std::to_string(Authority + 1));
    if (Priority >= 0)
        m_record->SetField(kPriorityField, std::to_string(Priority));
    return true;
}

void CSendQueueEntryDlg::accept()
{
    if (OnOK())
        QDialog::accept();
}
