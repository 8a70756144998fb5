#include "faxsend/FaxAddressDlg.h"

#include "faxsend/DarvelHelp.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Cp1252.h"
#include "platform/framework/Exceptions.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdialogs/FaxDialogSupport.h"
#include "shared/faxdialogs/ImportProgress.h"
#include "shared/faxdialogs/StepButton.h"
#include "shared/faxdirectory/DirEntry.h"
#include "shared/faxdirectory/SettingsArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using Dialog = CFaxAddressDlg;

constexpr char kTitle[] = "Darvel Windows Fax Interface";
constexpr char kMakeLogoOnly[] = "\"Make a Logo\" must be the only recipient listed for a logo file.";
constexpr char kFaxNumberTooLong[] = "Fax Number cannot contain more than 20 characters";
constexpr char kCompanyTooLong[] = "Company cannot contain more than 50 characters";
constexpr char kAttentionTooLong[] = "Attention cannot contain more than 30 characters";
constexpr char kSettingsNotWritten[] =
    "The settings under %1 could not be written, so the fax request was not handed over.";
constexpr char kBitmapsNotLoaded[] =
    "An Error occurred while loading bitmaps for date & time Buttons.\nBlank Squares may be visible.";
constexpr char kNoFileFolder[] =
    "The folder for the fax files is not known: no filepath is set for %1, and neither XDG_DATA_HOME nor HOME "
    "names an absolute folder.";
constexpr char kFaxNumberLabel[] = "Fax Number:";
constexpr char kLogoLengthLabel[] = "Length (cm):";

QString Wide(const std::string& text)
{
    return kwvd::FromCp1252(text);
}

std::string Narrow(const QString& text)
{
    return kwvd::ToCp1252(text);
}

// Combo boxes of the dialog keep their items sorted, as their templates do.
void AddSorted(QComboBox* box, const QString& text)
{
    int at = 0;
    while (at < box->count() && QString::compare(box->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    box->insertItem(at, text);
}

// The item that matches the text exactly selected, else the text typed.
void SetComboText(QComboBox* box, const QString& text)
{
    const int exact = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(exact);
    if (exact < 0)
        box->setEditText(text);
}

} // namespace

CFaxAddressDlg::CFaxAddressDlg(const std::string& keyName, QWidget* parent)
    : QDialog(parent), m_registry(keyName), m_subDialogs(DefaultSubDialogs())
{
    setWindowTitle(QString::fromLatin1(kTitle));
    SetLengthCheckText(m_model, DirVariant::Library);
    m_model.BindText(IDC_TO, &m_toText, kToLimit);
    m_model.BindText(IDC_RECIPIENTS, &m_recipientText, kRecipientLimit);
    m_model.BindText(IDC_FROM, &m_fromText, kFromLimit);
    m_model.BindText(IDC_TIME, &m_timeText, kTimeLimit);
    m_model.BindText(IDC_REFERENCE, &m_referenceText, kReferenceLimit);
    m_model.BindCheck(IDC_COVER_PAGE, &m_coverPage);
    BuildControls();
}

CFaxAddressDlg::~CFaxAddressDlg() = default;

void CFaxAddressDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    const auto label = [this](const char* text, QWidget* buddy = nullptr) {
        auto* caption = new QLabel(QString::fromLatin1(text), this);
        caption->setBuddy(buddy);
        return caption;
    };
    const auto button = [this](int id, const char* text) {
        return NameDialogControl(new QPushButton(QString::fromLatin1(text), this), id);
    };
    const auto combo = [this](int id, bool editable, int limit) {
        auto* box = NameDialogControl(new QComboBox(this), id);
        box->setEditable(editable);
        box->setInsertPolicy(QComboBox::NoInsert);
        if (editable)
            LimitTypedLength(box->lineEdit(), limit);
        return box;
    };
    const auto shown = [this](int id) {
        auto* edit = NameDialogControl(new QLineEdit(this), id);
        edit->setReadOnly(true);
        return edit;
    };

    // Recipients: To, Add and Remove, the recipients and their details.
    m_to = combo(IDC_TO, true, kToLimit);
    // "Cover &Text" and "&OK" have the letters of "To".
    grid->addWidget(label("&Send to:", m_to), 0, 0);
    grid->addWidget(m_to, 0, 1);
    auto* moves = new QVBoxLayout;
    auto* add = button(IDC_ADD, "&Add >>");
    auto* remove = button(IDC_REMOVE, "<< &Remove");
    moves->addWidget(add);
    moves->addWidget(remove);
    grid->addLayout(moves, 0, 2, 2, 1);
    m_recipientsBox = combo(IDC_RECIPIENTS, false, kRecipientLimit);
    grid->addWidget(label("Recipients:", m_recipientsBox), 0, 3);
    grid->addWidget(m_recipientsBox, 0, 4, 1, 2);

    auto* labels = new QVBoxLayout;
    m_faxLabel = NameDialogControl(new QLabel(QString::fromLatin1(kFaxNumberLabel), this), IDC_FAX_LABEL);
    labels->addSpacing(fontMetrics().height());
    labels->addWidget(m_faxLabel);
    labels->addWidget(NameDialogControl(label("Company:"), IDC_COMPANY_LABEL));
    labels->addWidget(NameDialogControl(label("Attention:"), IDC_ATTENTION_LABEL));
    labels->addStretch(1);
    grid->addLayout(labels, 1, 3);
    m_details = NameDialogControl(new QPlainTextEdit(this), IDC_DETAILS);
    m_details->setTabStopDistance(4 * m_details->fontMetrics().horizontalAdvance(u' '));
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setFixedHeight(5 * m_details->fontMetrics().lineSpacing() + 12);
    grid->addWidget(m_details, 1, 4, 1, 2);

    // Sender, delivery time and reference.
    m_from = combo(IDC_FROM, true, kFromLimit);
    grid->addWidget(label("&From:", m_from), 2, 0);
    grid->addWidget(m_from, 2, 1);
    m_date = shown(IDC_DATE);
    m_date->setMinimumWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("Wed 30 September 26")) + 12);
    m_time = shown(IDC_TIME);
    grid->addWidget(label("Date:"), 3, 0);
    grid->addWidget(m_date, 3, 1);
    grid->addWidget(label("Time:"), 4, 0);
    grid->addWidget(m_time, 4, 1);
    const auto steps = [&](QHBoxLayout* row, int upId, int downId) {
        for (const int id : {upId, downId}) {
            auto* step = NameDialogControl(new CStepButton(this), id);
            connect(step, &QAbstractButton::clicked, this, [this, id] { OnStep(id); });
            row->addWidget(step);
        }
    };
    auto* dayRow = new QHBoxLayout;
    steps(dayRow, IDC_DAY_UP, IDC_DAY_DOWN);
    dayRow->addStretch(1);
    grid->addLayout(dayRow, 3, 2);
    auto* clock = new QHBoxLayout;
    steps(clock, IDC_HOUR_UP, IDC_HOUR_DOWN);
    steps(clock, IDC_MINUTE_UP, IDC_MINUTE_DOWN);
    grid->addLayout(clock, 4, 2);
    clock->addStretch(1);
    m_reference = NameDialogControl(new QLineEdit(this), IDC_REFERENCE);
    LimitTypedLength(m_reference, kReferenceLimit);
    grid->addWidget(label("R&eference:", m_reference), 2, 3);
    grid->addWidget(m_reference, 2, 4, 1, 2);
    m_coverPageCheck = NameDialogControl(new QCheckBox(QStringLiteral("Cover Page"), this), IDC_COVER_PAGE);
    grid->addWidget(m_coverPageCheck, 3, 4);
    m_coverTextButton = button(IDC_COVER_TEXT, "Cover &Text");
    grid->addWidget(m_coverTextButton, 3, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    auto* bottom = new QHBoxLayout;
    auto* directory = button(IDC_DIRECTORY, "&Directory");
    auto* help = button(IDC_HELP, "&Help");
    bottom->addWidget(directory);
    bottom->addWidget(help);
    bottom->addStretch(1);
    m_okButton = button(IDC_OK, "&OK");
    m_okButton->setDefault(true);
    auto* cancel = button(IDC_CANCEL, "&Cancel");
    bottom->addWidget(m_okButton);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    connect(add, &QPushButton::clicked, this, &CFaxAddressDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CFaxAddressDlg::OnRemove);
    connect(m_coverTextButton, &QPushButton::clicked, this, &CFaxAddressDlg::OnCoverText);
    connect(directory, &QPushButton::clicked, this, &CFaxAddressDlg::OnDirectory);
    connect(help, &QPushButton::clicked, this, &CFaxAddressDlg::OnHelp);
    connect(m_okButton, &QPushButton::clicked, this, &CFaxAddressDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CFaxAddressDlg::OnCancel);
    connect(m_coverPageCheck, &QCheckBox::toggled, this, &CFaxAddressDlg::OnCoverPageToggled);
    connect(m_recipientsBox, &QComboBox::currentIndexChanged, this, &CFaxAddressDlg::ShowDetails);
    connect(m_details, &QPlainTextEdit::textChanged, this, &CFaxAddressDlg::OnDetailsChanged);
    connect(m_to, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_toText = text; });
    connect(m_from, &QComboBox::currentTextChanged, this, [this](const QString& text) { m_fromText = text; });
    connect(m_reference, &QLineEdit::textChanged, this, [this](const QString& text) { m_referenceText = text; });

    InstallControlHelp(this);
    ClickButtonsOnMnemonicAtOnce(this);
}

void CFaxAddressDlg::showEvent(QShowEvent* event)
{
    Prepare();
    QDialog::showEvent(event);
}

void CFaxAddressDlg::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const std::optional<QString> fileFolder =
        DarvelFileFolder(m_registry.ReadPath(faxreg::kSettings, faxreg::kFilePath));
    if (!fileFolder) {
        Box(QString::fromLatin1(kNoFileFolder).arg(m_registry.SectionPath(faxreg::kSettings)), MB_OK | MB_ICONERROR);
        // Nothing was read, so nothing is written: not even a Cancel's values.
        QMetaObject::invokeMethod(
            this, [this] { QDialog::done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    {
        const CWaitCursor wait;
        AttachStepBitmaps();
        ReadSettings(*fileFolder);
        LoadSettingsArchiveFile();
        // The directory shows its own messages; reading the host's shows
        // its progress when it takes a while.
        const CImportProgress progress(m_dir, this);
        if (m_dir.LoadDirectory())
            FillToList();
        m_toText.clear();
        FillFromList();
        ShowValues();
    }
    if (m_automation) {
        ApplyAutomation();
        QMetaObject::invokeMethod(
            this,
            [this] {
                OnOK();
                if (m_unattended && result() != QDialog::Accepted)
                    OnCancel();
            },
            Qt::QueuedConnection);
    } else {
        adjustSize();
        CenterOnDesktop(this);
    }
}

void CFaxAddressDlg::AttachStepBitmaps()
{
    bool loaded = true;
    for (const int id : {IDC_DAY_UP, IDC_HOUR_UP, IDC_MINUTE_UP, IDC_DAY_DOWN, IDC_HOUR_DOWN, IDC_MINUTE_DOWN}) {
        auto* step = FindDialogControl<CStepButton>(this, id);
        const bool plus = id == IDC_DAY_UP || id == IDC_HOUR_UP || id == IDC_MINUTE_UP;
        loaded &=
            plus ? step->LoadBitmaps(QStringLiteral("AddUp"), QStringLiteral("AddDown"), QStringLiteral("AddFocus"))
                 : step->LoadBitmaps(QStringLiteral("SubUp"), QStringLiteral("SubDown"), QStringLiteral("SubFocus"));
        step->SizeToContent();
    }
    if (!loaded)
        Box(QString::fromLatin1(kBitmapsNotLoaded), MB_OK);
}

void CFaxAddressDlg::ReadSettings(const QString& filePath)
{
    using namespace faxreg;
    m_coverPage = m_registry.ReadNumber(kDialogSettings, kCoverPage, 0) != 0 ? 1 : 0;
    m_cpFormat = m_registry.ReadText(kDialogSettings, kCPformat, "Y");
    m_toSetting = m_registry.ReadText(kDialogSettings, kTo);
    m_fromSetting = m_registry.ReadText(kDialogSettings, kFrom);
    m_confirmations = m_registry.ReadNumber(kDialogSettings, kConfirmations, 1);
    m_logo = m_registry.ReadText(kSettings, kLogo);
    m_signature = m_registry.ReadText(kSettings, kSignature);
    m_user = m_registry.ReadText(kSettings, kUser);

    m_dir.SetValidFaxChars(m_registry.ReadText(kSettings, kValidFaxChars));
    m_dir.SetCurrentPath(filePath + QStringLiteral("Darvel.dir"));
    m_dir.SetHostFolder(QStringLiteral("\\\\") + m_registry.ReadPath(kPcs, kSystem) + m_registry.ReadPath(kPcs, kPath)
                        + u'\\');
    m_dir.SetDataFolder(filePath);
    m_archivePath = faxdir::SettingsArchivePath(filePath, QStringLiteral("Darvel.dat"));
    m_sendInfoPath = filePath + m_registry.ReadPath(kPcs, kSendInfoFile, QStringLiteral("send.txt"));
    m_automation = m_registry.ReadNumber(kAutomation, kActive, 0) != 0;

    m_delivery = kwvd::Clock::Now().toLocalTime();
    m_deliveryChosen = false;
}

void CFaxAddressDlg::LoadSettingsArchiveFile()
{
    const QString defaultPath = m_dir.CurrentPath();
    try {
        faxdir::LoadSettingsArchive(m_archivePath, m_senders, m_dir);
    } catch (const CException& error) {
        // What was read of a damaged archive is not used.
        ReportError(error);
        m_senders.clear();
        m_dir.SetCurrentPath(defaultPath);
    }
}

void CFaxAddressDlg::FillToList()
{
    const QString typed = m_to->currentText();
    m_to->clear();
    DirPosition position = m_dir.GetFirstEntryPosition();
    while (position)
        AddSorted(m_to, Wide(m_dir.GetNextEntry(position)));
    m_to->setCurrentIndex(-1);
    m_to->setEditText(typed);
}

void CFaxAddressDlg::FillFromList()
{
    m_from->clear();
    for (const std::string& sender : m_senders)
        AddSorted(m_from, Wide(sender));
    const QString setting = Wide(m_fromSetting);
    for (int i = 0; i < m_from->count(); ++i) {
        if (m_from->itemText(i).startsWith(setting, Qt::CaseInsensitive)) {
            m_from->setCurrentIndex(i);
            break;
        }
    }
    m_fromText = m_from->currentText();
}

void CFaxAddressDlg::ApplyAutomation()
{
    using namespace faxreg;
    const bool useDefaults = m_registry.ReadNumber(kAutomation, kUseDefaults, 0) != 0;
    const auto replace = [&](const char* name, std::string& value) {
        const std::string text = m_registry.ReadText(kAutomation, name);
        if (!useDefaults || !text.empty())
            value = text;
    };

    m_toText = Wide(m_registry.ReadText(kAutomation, kDirCode));
    std::string from = Narrow(m_fromText);
    replace(kAutoFrom, from);
    m_fromText = Wide(from);
    replace(kLogo, m_logo);
    replace(kSignature, m_signature);
    m_referenceText = Wide(m_registry.ReadText(kAutomation, kReference));
    if (const auto priority = AutomationPriority(m_registry.ReadText(kAutomation, kPriority)))
        m_priority = *priority;
    if (const auto authority = AutomationAuthority(m_registry.ReadText(kAutomation, kAuthority)))
        m_authority = *authority;
    const std::string coverText = m_registry.ReadText(kAutomation, kCpText);
    if (!coverText.empty()) {
        m_coverLines.insert(m_coverLines.begin(), coverText);
        m_coverPage = 1;
    }

    const auto number = [&](const char* name) { return m_registry.ReadNumber(kAutomation, name, 0); };
    if (const auto delivery =
            AutomationDeliveryTime(number(kDeliveryYear), number(kDeliveryMonth), number(kDeliveryDay),
                                   number(kDeliveryHour), number(kDeliveryMinute))) {
        m_delivery = *delivery;
        m_deliveryChosen = true;
    }

    const std::string code = Narrow(m_toText);
    m_dir.ClassifyAddress(code);
    std::string company = m_registry.ReadText(kAutomation, kAutoTo);
    std::string faxNumber = m_registry.ReadText(kAutomation, kFaxNumber);
    std::string attention = m_registry.ReadText(kAutomation, kAttention);
    if (company.empty())
        company = m_dir.Company();
    if (faxNumber.empty())
        faxNumber = m_dir.FaxNumber();
    if (attention.empty())
        attention = m_dir.Attention();
    m_recipients.push_front(std::make_unique<CDirEntry>(code, company, faxNumber, attention));
    ShowValues();
}

bool CFaxAddressDlg::TakeValues()
{
    ReadDialogModel(m_model, this);
    if (m_model.Pull())
        return true;
    FocusFailedControl(m_model, this);
    return false;
}

void CFaxAddressDlg::ShowValues()
{
    // The boxes report each change into the values: copies are set.
    if (const QString to = m_toText; m_to->currentText() != to)
        SetComboText(m_to, to);
    if (const QString from = m_fromText; m_from->currentText() != from)
        SetComboText(m_from, from);
    if (m_reference->text() != m_referenceText)
        m_reference->setText(m_referenceText);
    m_coverPageCheck->setChecked(m_coverPage != 0);
    m_coverTextButton->setEnabled(m_coverPage != 0);
    ShowDeliveryTime();
    ShowDetails();
}

void CFaxAddressDlg::ShowDeliveryTime()
{
    m_date->setText(FormatDate(m_delivery));
    m_timeText = FormatTime(m_delivery);
    m_time->setText(m_timeText);
}

QString CFaxAddressDlg::FormatDate(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("ddd dd MMMM yy"));
}

QString CFaxAddressDlg::FormatTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

CDirEntry* CFaxAddressDlg::SelectedRecipient() const
{
    const int index = m_recipientsBox->currentIndex();
    if (index < 0)
        return nullptr;
    return reinterpret_cast<CDirEntry*>(m_recipientsBox->itemData(index).value<quintptr>());
}

void CFaxAddressDlg::ShowDetails()
{
    const QString text = m_recipientsBox->currentText();
    m_faxLabel->setText(QString::fromLatin1(
        !text.isEmpty() && m_dir.ClassifyAddress(Narrow(text)) == DirAddressKind::LogoEntry ? kLogoLengthLabel
                                                                                            : kFaxNumberLabel));
    const QSignalBlocker quiet(m_details);
    if (text.isEmpty()) {
        m_details->clear();
        m_details->setReadOnly(true);
        m_okButton->setEnabled(false);
    } else if (const CDirEntry* recipient = SelectedRecipient()) {
        const QString lineBreak = QStringLiteral("\n");
        m_details->setPlainText(lineBreak + Wide(recipient->m_faxNumber) + lineBreak + Wide(recipient->m_company)
                                + lineBreak + Wide(recipient->m_attention));
        m_details->setReadOnly(false);
        m_okButton->setEnabled(true);
    }
    m_acceptedDetails = m_details->toPlainText();
}

void CFaxAddressDlg::OnDetailsChanged()
{
    CDirEntry* recipient = SelectedRecipient();
    const QString text = m_details->toPlainText();
    if (recipient == nullptr || m_details->isReadOnly() || text == m_acceptedDetails)
        return;
    const QStringList lines = text.split(u'\n');
    const auto line = [&](qsizetype i) { return i < lines.size() ? lines[i] : QString(); };
    const auto undo = [this] {
        const QSignalBlocker quiet(m_details);
        m_details->setPlainText(m_acceptedDetails);
        m_details->moveCursor(QTextCursor::End);
    };
    if (!line(0).isEmpty()) {
        undo();
        return;
    }
    struct Check
    {
        qsizetype limit;
        const char* message;
    };
    const Check checks[] = {
        {kFaxNumberLimit, kFaxNumberTooLong}, {kCompanyLimit, kCompanyTooLong}, {kAttentionLimit, kAttentionTooLong}};
    for (qsizetype i = 0; i < 3; ++i) {
        if (Narrow(line(i + 1)).size() > static_cast<std::size_t>(checks[i].limit)) {
            // The recipient keeps what the box shows again after the undo.
            Box(QString::fromLatin1(checks[i].message), MB_OK | MB_ICONEXCLAMATION);
            undo();
            return;
        }
    }
    recipient->m_faxNumber = Narrow(line(1));
    recipient->m_company = Narrow(line(2));
    recipient->m_attention = Narrow(line(3));
    m_acceptedDetails = text;
}

void CFaxAddressDlg::SelectRecipientItem(int index)
{
    m_recipientsBox->setCurrentIndex(std::min(index, m_recipientsBox->count() - 1));
    ShowDetails();
}

void CFaxAddressDlg::OnCoverPageToggled()
{
    m_coverPage = m_coverPageCheck->isChecked() ? 1 : 0;
    m_coverTextButton->setEnabled(m_coverPage != 0);
}

void CFaxAddressDlg::RefuseBesideLogo()
{
    Box(QString::fromLatin1(kMakeLogoOnly), MB_OK);
}

void CFaxAddressDlg::OnAdd()
{
    if (!TakeValues())
        return;
    std::string text = Narrow(m_toText);
    switch (m_dir.ClassifyAddress(text)) {
    case DirAddressKind::FaxNumber:
    case DirAddressKind::DirectoryEntry:
        if (m_makesLogo) {
            RefuseBesideLogo();
            return;
        }
        break;
    case DirAddressKind::OtherText: {
        if (m_confirmations != 0 && !m_subDialogs.confirmNewEntry(this))
            return;
        const bool confirmed = m_subDialogs.directoryControl(this, m_dir, text);
        FillToList();
        if (!confirmed)
            return;
        SetComboText(m_to, Wide(text));
        break;
    }
    case DirAddressKind::LogoEntry:
        if (!m_recipients.empty()) {
            RefuseBesideLogo();
            return;
        }
        m_makesLogo = true;
        break;
    case DirAddressKind::Empty:
        return;
    }
    AddRecipient(text);
}

void CFaxAddressDlg::AddRecipient(const std::string& text)
{
    m_dir.ClassifyAddress(text);
    m_recipients.push_front(
        std::make_unique<CDirEntry>(m_dir.Code(), m_dir.Company(), m_dir.FaxNumber(), m_dir.Attention()));
    const QString item = Wide(text);
    int at = 0;
    while (at < m_recipientsBox->count()
           && QString::compare(m_recipientsBox->itemText(at), item, Qt::CaseInsensitive) <= 0)
        ++at;
    {
        const QSignalBlocker quiet(m_recipientsBox);
        m_recipientsBox->insertItem(at, item,
                                    QVariant::fromValue(reinterpret_cast<quintptr>(m_recipients.front().get())));
        m_recipientsBox->setCurrentIndex(at);
    }
    ShowDetails();
}

void CFaxAddressDlg::OnRemove()
{
    if (!TakeValues())
        return;
    const int index = m_recipientsBox->currentIndex();
    CDirEntry* recipient = SelectedRecipient();
    if (recipient == nullptr)
        return;
    if (m_dir.ClassifyAddress(recipient->m_code) == DirAddressKind::LogoEntry)
        m_makesLogo = false;
    m_recipients.remove_if([recipient](const std::unique_ptr<CDirEntry>& entry) { return entry.get() == recipient; });
    {
        const QSignalBlocker quiet(m_recipientsBox);
        m_recipientsBox->removeItem(index);
    }
    SelectRecipientItem(index);
}

void CFaxAddressDlg::OnStep(int controlId)
{
    qint64 seconds = 0;
    switch (controlId) {
    case IDC_MINUTE_UP:
        seconds = 60;
        break;
    case IDC_MINUTE_DOWN:
        seconds = -60;
        break;
    case IDC_HOUR_UP:
        seconds = 3600;
        break;
    case IDC_HOUR_DOWN:
        seconds = -3600;
        break;
    case IDC_DAY_UP:
        seconds = 86400;
        break;
    case IDC_DAY_DOWN:
        seconds = -86400;
        break;
    default:
        return;
    }
    m_delivery = m_delivery.addSecs(seconds);
    m_deliveryChosen = true;
    // Every button shows date and time: an hour past midnight is a new day.
    ShowDeliveryTime();
}

void CFaxAddressDlg::OnCoverText()
{
    std::string logo = m_logo;
    std::string signature = m_signature;
    std::vector<std::string> lines = m_coverLines;
    if (!m_subDialogs.coverText(this, logo, signature, lines))
        return;
    m_logo = std::move(logo);
    m_signature = std::move(signature);
    m_coverLines = std::move(lines);
}

void CFaxAddressDlg::OnDirectory()
{
    std::string name = Narrow(m_to->currentText());
    const bool confirmed = m_subDialogs.directoryControl(this, m_dir, name);
    FillToList();
    if (confirmed) {
        m_toText = Wide(name);
        ShowValues();
    }
}

void CFaxAddressDlg::OnHelp()
{
    ShowDarvelHelpContents();
}

std::vector<SendInfoRecipient> CFaxAddressDlg::Recipients() const
{
    std::vector<SendInfoRecipient> recipients;
    for (const auto& entry : m_recipients)
        recipients.push_back({entry->m_code, entry->m_company, entry->m_faxNumber, entry->m_attention});
    return recipients;
}

void CFaxAddressDlg::OnOK()
{
    if (!TakeValues())
        return;
    // A directory that cannot be saved keeps the dialog open, its changes
    // with it, as a send-info file that cannot be written does (Save has
    // told the user why).
    if (!m_dir.Save())
        return;
    const std::string from = Narrow(m_fromText);
    if (!from.empty() && std::find(m_senders.begin(), m_senders.end(), from) == m_senders.end())
        m_senders.insert(m_senders.begin(), from);

    SendInfoLogo logo;
    try {
        m_senders = faxdir::StoreSettingsArchive(m_archivePath, m_dir, from);

        SendInfoRequest request;
        request.user = m_user;
        request.priority = m_priority;
        request.authority = m_authority;
        if (m_deliveryChosen)
            request.delivery = m_delivery;
        request.from = from;
        request.reference = Narrow(m_referenceText);
        request.coverPage = m_coverPage != 0;
        request.coverPageFormat = m_cpFormat;
        request.logo = m_logo;
        request.signature = m_signature;
        request.makesLogo = m_makesLogo;
        request.recipients = Recipients();
        request.coverLines = m_coverLines;
        logo = WriteSendInfoFile(m_sendInfoPath, request, [this](const std::string& code) {
            return m_dir.ClassifyAddress(code) == DirAddressKind::LogoEntry;
        });
    } catch (const CException& error) {
        ReportError(error);
        return;
    }
    if (!WriteBack(logo)) {
        // The caller would not find the file, or would find an older one.
        // The directory stays open, so the user's later edits are saved.
        Box(QString::fromLatin1(kSettingsNotWritten).arg(m_registry.SectionPath(faxreg::kSettings)),
            MB_OK | MB_ICONERROR);
        return;
    }
    CloseDirectory();
    accept();
}

bool CFaxAddressDlg::WriteBack(const SendInfoLogo& logo)
{
    using namespace faxreg;
    bool written = m_registry.WriteText(kDialogSettings, kTo, Narrow(m_toText));
    written &= m_registry.WriteText(kDialogSettings, kFrom, Narrow(m_fromText));
    written &= m_registry.WriteNumber(kDialogSettings, kCoverPage, static_cast<DWORD>(m_coverPage));
    written &= m_registry.WriteText(kDialogSettings, kCPformat, m_cpFormat);
    written &= m_registry.WriteText(kSettings, kLogo, m_logo);
    written &= m_registry.WriteText(kSettings, kSignature, m_signature);
    written &= m_registry.WritePath(kSettings, kQFilePath, m_sendInfoPath);
    if (m_automation) {
        for (const char* name : kAutomationTexts)
            written &= m_registry.WriteText(kAutomation, name, {});
        for (const char* name : kDeliveryValues)
            written &= m_registry.WriteText(kAutomation, name, {});
    }
    written &=
        m_registry.WriteNumber(kLogoMaker, kLogoHeight, m_makesLogo ? LogoHeightTenths(logo.lengthText, QLocale()) : 0);
    written &= m_registry.WriteNumber(kLogoMaker, kResize, logo.halfHeight ? 1 : 0);
    return written;
}

void CFaxAddressDlg::CloseDirectory()
{
    // Once: a second close after a failed save would write the emptied list.
    if (!std::exchange(m_dirClosed, true))
        m_dir.Close();
}

void CFaxAddressDlg::OnCancel()
{
    CloseDirectory();
    m_registry.WriteNumber(faxreg::kAutomation, faxreg::kActive, 0);
    m_registry.WriteText(faxreg::kLogoMaker, faxreg::kLogoHeight, {});
    QDialog::reject();
}

void CFaxAddressDlg::reject()
{
    OnCancel();
}

int CFaxAddressDlg::Box(const QString& text, UINT type)
{
    return AfxMessageBox(text, type);
}
