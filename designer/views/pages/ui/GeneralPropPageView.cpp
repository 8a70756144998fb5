#include "designer/views/pages/ui/GeneralPropPageView.h"

#include "platform/registry/RegistryStore.h"
#include "platform/ui/qt/UpDownControl.h"
#include "shared/controls/ACEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using GeneralPage = CGeneralPropPage;

// The program's own key, below which the description's history lives.
std::optional<kwvd::RegistryKey> ProgramKey()
{
    return kwvd::RegistryStore::Instance().CreateKey(kwvd::RegistryRoot::CurrentUser,
                                                     kwvd::ApplicationKeyPath(u"KWVD Designer"));
}

} // namespace

CGeneralPropPageView::CGeneralPropPageView(CGeneralPropPage& model, QWidget* parent)
    : CElementPropPageView(model, parent), m_page(model)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(Label(GeneralPage::IDC_TYPE), 0, 0);
    top->addWidget(Static(GeneralPage::IDC_TYPE), 0, 1);
    top->addWidget(Label(GeneralPage::IDC_DESCRIPTION), 1, 0);
    QLineEdit* description = Edit(GeneralPage::IDC_DESCRIPTION);
    top->addWidget(description, 1, 1);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    QGroupBox* position = Group(GeneralPage::IDC_POSITION_GROUP);
    auto* grid = new QGridLayout(position);
    NumberRow(grid, 0, GeneralPage::IDC_COLUMN, GeneralPage::IDC_COLUMN_SPIN);
    NumberRow(grid, 1, GeneralPage::IDC_COLUMN_OFFSET, GeneralPage::IDC_COLUMN_OFFSET_SPIN);
    NumberRow(grid, 2, GeneralPage::IDC_LINE, GeneralPage::IDC_LINE_SPIN);
    NumberRow(grid, 3, GeneralPage::IDC_LINE_OFFSET, GeneralPage::IDC_LINE_OFFSET_SPIN);
    grid->addWidget(Check(GeneralPage::IDC_FORCE_ABSOLUTE), 4, 0, 1, 3);
    groups->addWidget(position);

    QGroupBox* size = Group(GeneralPage::IDC_SIZE_GROUP);
    size->setObjectName(QString());
    auto* sizeGrid = new QGridLayout(size);
    NumberRow(sizeGrid, 0, GeneralPage::IDC_WIDTH, GeneralPage::IDC_WIDTH_SPIN);
    NumberRow(sizeGrid, 1, GeneralPage::IDC_HEIGHT, GeneralPage::IDC_HEIGHT_SPIN);
    sizeGrid->setRowStretch(2, 1);
    groups->addWidget(size, 0, Qt::AlignTop);
    layout->addLayout(groups);
    layout->addStretch(1);

    m_completion = new CACEdit(this);
    m_completion->m_Liste.m_nMaxCount = GeneralPage::DescriptionHistorySize;
    if (m_completion->m_iType == -1)
        m_completion->Init(description);
    m_completion->m_iMode = CACEdit::ACEDIT_LIST | CACEdit::ACEDIT_NAVIGATION_OPENS;
    if (const std::optional<kwvd::RegistryKey> key = ProgramKey())
        m_completion->m_Liste.LoadSearchStrings(*key, QString::fromLatin1(GeneralPage::DescriptionHistoryKey));

    InitDialog();
}

CGeneralPropPageView::~CGeneralPropPageView()
{
    if (m_completion != nullptr)
        m_completion->m_Liste.SaveSearchStrings();
}

void CGeneralPropPageView::AfterHandler(int id)
{
    if (id != GeneralPage::IDC_DESCRIPTION)
        return;
    if (const std::optional<QString> entry = m_page.TakeHistoryEntry(); entry && m_completion->m_iType != -1)
        m_completion->m_Liste.AddSearchString(*entry);
}

std::pair<int, int> CGeneralPropPageView::UpDownRange(int editId) const
{
    return m_page.Range(editId);
}
