#include "designer/shell/options/OptionsLanguagePropPageView.h"

#include "designer/shell/WholeValueField.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/controls/CCSIDComboBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

using LanguagePage = COptionsLanguagePropPage;

} // namespace

COptionsLanguagePropPageView::COptionsLanguagePropPageView(COptionsLanguagePropPage& model, QWidget* parent)
    : COptionsPropPageView(model, parent)
{
    auto* grid = new QGridLayout(this);
    auto* codePages = Control<CCSIDComboBox>(LanguagePage::IDC_CODE_PAGE);
    codePages->FillCCSIDs();
    // Some descriptions are long: the box stays a sensible width and the
    // open list shows them whole.
    codePages->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    codePages->setMinimumContentsLength(32);
    grid->addWidget(Label(LanguagePage::IDC_CODE_PAGE), 0, 0);
    grid->addWidget(codePages, 0, 1);
    grid->addWidget(Label(LanguagePage::IDC_CHAR_SET), 1, 0);
    grid->addWidget(DropList(LanguagePage::IDC_CHAR_SET), 1, 1);
    grid->addWidget(Label(LanguagePage::IDC_SERVER_CODE_PAGE), 2, 0);
    const int codePageLength = model.MaxChars(LanguagePage::IDC_SERVER_CODE_PAGE);
    QLineEdit* codePage = Edit(LanguagePage::IDC_SERVER_CODE_PAGE, codePageLength);
    ShowWholeValue(codePage, codePageLength);
    grid->addWidget(codePage, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    InitDialog();
}
