#include "designer/views/pages/ui/OutputPropPageView.h"

#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using OutputPage = COutputPropPage;

} // namespace

COutputPropPageView::COutputPropPageView(COutputPropPage& model, QWidget* parent)
    : CElementPropPageView(model, parent), m_page(model)
{
    QLineEdit* name = Edit(OutputPage::IDC_NAME);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::ClickFocus);
    auto* select = Button(OutputPage::IDC_SELECT);
    auto* settings = Button(OutputPage::IDC_SETTINGS);

    auto* grid = new QGridLayout;
    grid->addWidget(Label(OutputPage::IDC_NAME), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(select, 0, 2);
    grid->addWidget(Label(OutputPage::IDC_TYPE_LABEL), 1, 0);
    grid->addWidget(Static(OutputPage::IDC_TYPE), 1, 1);
    grid->addWidget(settings, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(select, &QPushButton::clicked, this, [this] { RunButton(&OutputPage::OnSelect); });
    connect(settings, &QPushButton::clicked, this, [this] { RunButton(&OutputPage::OnSettings); });
    InitDialog();
}

void COutputPropPageView::RunButton(void (COutputPropPage::*action)(QWidget*))
{
    const QPointer<COutputPropPageView> alive(this);
    (m_page.*action)(this);
    if (alive)
        Show();
}
