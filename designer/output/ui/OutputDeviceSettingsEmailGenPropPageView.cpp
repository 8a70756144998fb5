#include "designer/output/ui/OutputDeviceSettingsEmailGenPropPageView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using EmailGenPage = COutputDeviceSettingsEmailGenPropPage;

} // namespace

COutputDeviceSettingsEmailGenPropPageView::COutputDeviceSettingsEmailGenPropPageView(EmailGenPage& model,
                                                                                     QWidget* parent)
    : COutputDevicePropPageView(model, parent)
{
    auto* queue = new QFormLayout;
    queue->addRow(Label(EmailGenPage::IDC_SPOOLED_FILE_STATUS), DropList(EmailGenPage::IDC_SPOOLED_FILE_STATUS));
    queue->addRow(Label(EmailGenPage::IDC_ROTATION), DropList(EmailGenPage::IDC_ROTATION));
    queue->addRow(Label(EmailGenPage::IDC_PRIORITY), DropList(EmailGenPage::IDC_PRIORITY));
    queue->addRow(Label(EmailGenPage::IDC_PUBLIC_AUTHORITY), DropList(EmailGenPage::IDC_PUBLIC_AUTHORITY));

    QGroupBox* attachment = TitledGroup(EmailGenPage::IDC_ATTACHMENT_GROUP);
    auto* group = new QFormLayout(attachment);
    group->addRow(Label(EmailGenPage::IDC_ATTACHMENT_NAME),
                  Edit(EmailGenPage::IDC_ATTACHMENT_NAME, EmailGenPage::kAttachmentNameLimit));
    group->addRow(Label(EmailGenPage::IDC_ATTACHMENT_FORMAT),
                  DropListWithCloseUp(EmailGenPage::IDC_ATTACHMENT_FORMAT, [&model] { model.OnFormatCloseUp(); }));
    group->addRow(Label(EmailGenPage::IDC_ATTACHMENT_EXTENSION),
                  Edit(EmailGenPage::IDC_ATTACHMENT_EXTENSION, EmailGenPage::kExtensionLimit));
    group->addRow(Label(EmailGenPage::IDC_ATTACHMENT_CCSID),
                  Edit(EmailGenPage::IDC_ATTACHMENT_CCSID, EmailGenPage::kCcsidLimit));

    auto* rest = new QFormLayout;
    rest->addRow(Label(EmailGenPage::IDC_START_LINE),
                 NumberEdit(EmailGenPage::IDC_START_LINE, EmailGenPage::kStartLineLimit));
    rest->addRow(Label(EmailGenPage::IDC_NAME), Static(EmailGenPage::IDC_NAME));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(queue);
    layout->addWidget(attachment);
    layout->addLayout(rest);
    layout->addStretch(1);
    ChainTabOrder({EmailGenPage::IDC_SPOOLED_FILE_STATUS, EmailGenPage::IDC_ROTATION, EmailGenPage::IDC_PRIORITY,
                   EmailGenPage::IDC_PUBLIC_AUTHORITY, EmailGenPage::IDC_ATTACHMENT_NAME,
                   EmailGenPage::IDC_ATTACHMENT_FORMAT, EmailGenPage::IDC_ATTACHMENT_EXTENSION,
                   EmailGenPage::IDC_ATTACHMENT_CCSID, EmailGenPage::IDC_START_LINE});

    InitDialog();
}
