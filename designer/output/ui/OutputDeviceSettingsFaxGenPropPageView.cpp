#include "designer/output/ui/OutputDeviceSettingsFaxGenPropPageView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using FaxGenPage = COutputDeviceSettingsFaxGenPropPage;

} // namespace

COutputDeviceSettingsFaxGenPropPageView::COutputDeviceSettingsFaxGenPropPageView(FaxGenPage& model, QWidget* parent)
    : COutputDevicePropPageView(model, parent)
{
    auto* form = new QFormLayout(this);
    form->addRow(Label(FaxGenPage::IDC_SPOOLED_FILE_STATUS), DropList(FaxGenPage::IDC_SPOOLED_FILE_STATUS));
    form->addRow(Label(FaxGenPage::IDC_ROTATION), DropList(FaxGenPage::IDC_ROTATION));
    QLineEdit* fontGroup = Edit(FaxGenPage::IDC_FONT_GROUP, FaxGenPage::kFontGroupLimit);
    fontGroup->setReadOnly(true);
    form->addRow(Label(FaxGenPage::IDC_FONT_GROUP), fontGroup);
    QLineEdit* faxForm = UpperEdit(FaxGenPage::IDC_FAX_FORM, FaxGenPage::kFormLimit);
    form->addRow(Label(FaxGenPage::IDC_FAX_FORM), faxForm);
    form->addRow(Label(FaxGenPage::IDC_FAX_FORM_LIBRARY),
                 UpperEdit(FaxGenPage::IDC_FAX_FORM_LIBRARY, FaxGenPage::kFormLimit));
    form->addRow(Label(FaxGenPage::IDC_FAX_FORM_MEMBER),
                 UpperEdit(FaxGenPage::IDC_FAX_FORM_MEMBER, FaxGenPage::kFormLimit));
    form->addRow(Label(FaxGenPage::IDC_PRIORITY), DropList(FaxGenPage::IDC_PRIORITY));
    form->addRow(Label(FaxGenPage::IDC_PUBLIC_AUTHORITY), DropList(FaxGenPage::IDC_PUBLIC_AUTHORITY));
    form->addRow(Label(FaxGenPage::IDC_TRANSMISSION_MODE), DropList(FaxGenPage::IDC_TRANSMISSION_MODE));
    form->addRow(Label(FaxGenPage::IDC_START_LINE),
                 NumberEdit(FaxGenPage::IDC_START_LINE, FaxGenPage::kStartLineLimit));
    form->addRow(Label(FaxGenPage::IDC_NAME), Static(FaxGenPage::IDC_NAME));

    OnFocusOut(faxForm, [this, &model] { return Forward([&model] { return model.OnFaxFormKillFocus(); }); });

    InitDialog();
}
