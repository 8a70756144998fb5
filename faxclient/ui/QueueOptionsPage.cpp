#include "faxclient/ui/QueueOptionsPage.h"

#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/app/DialogControls.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

#include <array>

namespace {

// The list's entries in order, index 0 to 5.
constexpr std::array<int, 6> kTypeCodes = {11, 12, 13, 21, 22, 23};

constexpr std::array<int, 5> kMonitoringControls = {
    CQueueOptionsPage::IDC_MONITOR_MINUTES, CQueueOptionsPage::IDC_MONITOR_SECONDS, CQueueOptionsPage::IDC_EVERY_LABEL,
    CQueueOptionsPage::IDC_MINUTES_LABEL, CQueueOptionsPage::IDC_SECONDS_LABEL};

// Letters turn into capitals as they are typed.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

class QueuePageView : public QWidget, private CDialogControls
{
public:
    QueuePageView(CQueueOptionsPage& page, QWidget* parent) : QWidget(parent), CDialogControls(this, page.GetDialogId())
    {
        using P = CQueueOptionsPage;
        auto* layout = new QVBoxLayout(this);

        QGroupBox* startup = TitledGroup(P::IDC_STARTUP_GROUP);
        auto* startupRows = new QVBoxLayout(startup);
        startupRows->addWidget(In(startup).Check(P::IDC_AUTOLOAD));
        layout->addWidget(startup);

        QGroupBox* queue = TitledGroup(P::IDC_QUEUE_GROUP);
        const CDialogControls inQueue = In(queue);
        auto* grid = new QGridLayout(queue);
        QLineEdit* filter = inQueue.Edit(P::IDC_FILTER, ClientSettingOfControl(P::IDD, P::IDC_FILTER)->maxChars);
        filter->setValidator(new UpperCaseValidator(filter));
        QComboBox* type = inQueue.DropList(P::IDC_TYPE);
        QLineEdit* grouping = inQueue.NumberEdit(P::IDC_GROUPING);
        QLineEdit* wait = inQueue.NumberEdit(P::IDC_WAIT_TIME);
        grid->addWidget(inQueue.Check(P::IDC_AUTOSIZE), 0, 0, 1, 3);
        grid->addWidget(inQueue.Label(P::IDC_FILTER_LABEL, filter), 1, 0);
        grid->addWidget(filter, 1, 1);
        grid->addWidget(inQueue.Label(P::IDC_TYPE_LABEL, type), 2, 0);
        grid->addWidget(type, 2, 1, 1, 2);
        grid->addWidget(inQueue.Label(P::IDC_GROUPING_LABEL, grouping), 3, 0);
        grid->addWidget(grouping, 3, 1);
        grid->addWidget(inQueue.Label(P::IDC_RECORDS_LABEL), 3, 2);
        grid->addWidget(inQueue.Label(P::IDC_WAIT_LABEL, wait), 4, 0);
        grid->addWidget(wait, 4, 1);
        grid->addWidget(inQueue.Label(P::IDC_WAIT_SECONDS_LABEL), 4, 2);
        grid->addWidget(inQueue.Check(P::IDC_CACHE), 5, 0, 1, 3);
        layout->addWidget(queue);

        QGroupBox* monitor = TitledGroup(P::IDC_MONITOR_GROUP);
        const CDialogControls inMonitor = In(monitor);
        auto* monitorGrid = new QGridLayout(monitor);
        QCheckBox* monitoring = inMonitor.Check(P::IDC_MONITOR);
        monitorGrid->addWidget(monitoring, 0, 0, 1, 5);
        monitorGrid->addWidget(inMonitor.Titled<QLabel>(P::IDC_EVERY_LABEL), 1, 0);
        monitorGrid->addWidget(inMonitor.NumberEdit(P::IDC_MONITOR_MINUTES), 1, 1);
        monitorGrid->addWidget(inMonitor.Titled<QLabel>(P::IDC_MINUTES_LABEL), 1, 2);
        monitorGrid->addWidget(inMonitor.NumberEdit(P::IDC_MONITOR_SECONDS), 1, 3);
        monitorGrid->addWidget(inMonitor.Titled<QLabel>(P::IDC_SECONDS_LABEL), 1, 4);
        layout->addWidget(monitor);
        layout->addStretch(1);

        connect(monitoring, &QCheckBox::clicked, this, [this, &page] {
            ReadDialogModel(page, this);
            page.OnMonitorClicked();
            ShowDialogModel(page, this);
        });
        page.OnInitDialog();
        ShowDialogModel(page, this);
    }
};

} // namespace

// Checked in the order the page shows them.
CQueueOptionsPage::CQueueOptionsPage(ClientSettings& values) : CClientOptionsPage(IDD, values)
{
    BindSetting(IDC_AUTOLOAD);
    BindSetting(IDC_AUTOSIZE);
    BindSetting(IDC_FILTER);
    BindSelection(IDC_TYPE, &m_typeIndex);
    BindSetting(IDC_GROUPING);
    BindSetting(IDC_WAIT_TIME);
    BindSetting(IDC_CACHE);
    BindSetting(IDC_MONITOR);
    BindSetting(IDC_MONITOR_MINUTES);
    BindSetting(IDC_MONITOR_SECONDS);
}

CQueueOptionsPage::~CQueueOptionsPage() = default;

QStringList CQueueOptionsPage::TypeTexts()
{
    return {QStringLiteral("Send"),     QStringLiteral("Receive"),     QStringLiteral("Send & Receive"),
            QStringLiteral("Send Log"), QStringLiteral("Receive Log"), QStringLiteral("Send & Receive Log")};
}

int CQueueOptionsPage::TypeIndexOf(int code)
{
    for (size_t i = 0; i < kTypeCodes.size(); ++i)
        if (kTypeCodes[i] == code)
            return static_cast<int>(i);
    return 0;
}

int CQueueOptionsPage::TypeCodeOf(int index)
{
    return index >= 0 && index < static_cast<int>(kTypeCodes.size()) ? kTypeCodes[static_cast<size_t>(index)]
                                                                     : kTypeCodes[0];
}

QString CQueueOptionsPage::UserNameOf(const QString& typed)
{
    const qsizetype blank = typed.indexOf(u' ');
    return (blank < 0 ? typed : typed.left(blank)).toUpper();
}

void CQueueOptionsPage::OnInitDialog()
{
    Control(IDC_TYPE).items = TypeTexts();
    m_typeIndex = TypeIndexOf(Values().Type);
    for (const int label : {IDC_EVERY_LABEL, IDC_MINUTES_LABEL, IDC_SECONDS_LABEL})
        Control(label).text = GetLabel(label);
    EnableMonitoring(Values().MsgMonitoring != 0);
    Push();
}

void CQueueOptionsPage::OnMonitorClicked()
{
    // Only the box is read: a bad value elsewhere is for OK to refuse, not
    // for this click.
    EnableMonitoring(Control(IDC_MONITOR).check != 0);
}

void CQueueOptionsPage::OnOK()
{
    Values().Filter = UserNameOf(Values().Filter);
    Values().Type = TypeCodeOf(m_typeIndex);
}

void CQueueOptionsPage::EnableMonitoring(bool enable)
{
    for (const int id : kMonitoringControls)
        Control(id).enabled = enable;
}

QWidget* CQueueOptionsPage::MakeView(QWidget* parent)
{
    return new QueuePageView(*this, parent);
}
