#include "designer/output/ui/OutputDeviceSettingsDocStoreGenPropPageView.h"

#include "designer/output/ui/OutputDeviceFileGroupView.h"
#include "shared/controls/ComboBoxClr.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using DocStoreGenPage = COutputDeviceSettingsDocStoreGenPropPage;

} // namespace

COutputDeviceSettingsDocStoreGenPropPageView::COutputDeviceSettingsDocStoreGenPropPageView(DocStoreGenPage& model,
                                                                                           QWidget* parent)
    : COutputDevicePropPageView(model, parent), m_page(model)
{
    CComboBoxClr* stores = ColourDropListWithCloseUp(DocStoreGenPage::IDC_STORE, [&model] { model.OnCloseupStore(); });
    CComboBoxClr* docTypes =
        ColourDropListWithCloseUp(DocStoreGenPage::IDC_DOC_TYPE, [&model] { model.OnCloseupDocType(); });
    for (CComboBoxClr* list : {stores, docTypes})
        list->m_pColorCallback = &DocStoreGenPage::GetItemColour;

    QPushButton* refresh = Button(DocStoreGenPage::IDC_REFRESH);
    connect(refresh, &QPushButton::clicked, this, [this, &model] {
        Forward([&model] {
            model.OnRefresh();
            return true;
        });
    });

    auto* storeRow = new QHBoxLayout;
    storeRow->addWidget(stores, 1);
    storeRow->addWidget(refresh);

    auto* catalogue = new QFormLayout;
    catalogue->addRow(Label(DocStoreGenPage::IDC_NAME), Static(DocStoreGenPage::IDC_NAME));
    catalogue->addRow(Label(DocStoreGenPage::IDC_STORE), storeRow);
    catalogue->addRow(QString(), Static(DocStoreGenPage::IDC_STORE_DESCRIPTION));
    catalogue->addRow(Label(DocStoreGenPage::IDC_DOC_TYPE), docTypes);
    catalogue->addRow(QString(), Static(DocStoreGenPage::IDC_DOC_TYPE_DESCRIPTION));
    catalogue->addRow(Label(DocStoreGenPage::IDC_DESCRIPTION_LABEL),
                      Edit(DocStoreGenPage::IDC_DESCRIPTION, DocStoreGenPage::kDescriptionLimit));

    std::vector<int> tabOrder{DocStoreGenPage::IDC_STORE, DocStoreGenPage::IDC_REFRESH, DocStoreGenPage::IDC_DOC_TYPE,
                              DocStoreGenPage::IDC_DESCRIPTION};
    QGroupBox* file = FileGroup<DocStoreGenPage>([&model] { model.OnCloseupFormat(); }, tabOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(catalogue);
    layout->addWidget(file);
    layout->addStretch(1);
    ChainTabOrder(tabOrder);

    InitDialog();
}

void COutputDeviceSettingsDocStoreGenPropPageView::AfterShow()
{
    for (const int id : {DocStoreGenPage::IDC_STORE, DocStoreGenPage::IDC_DOC_TYPE}) {
        auto* list = FindDialogControl<CComboBoxClr>(this, id);
        if (!list)
            continue;
        for (int i = 0; i < list->count(); ++i)
            list->setItemData(i, static_cast<uint>(m_page.GetItemData(id, i)), Qt::UserRole);
        list->update();
    }
}
