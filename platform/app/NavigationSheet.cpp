#include "platform/app/NavigationSheet.h"

#include "platform/app/DialogControls.h"
#include "platform/app/ScreenFit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

CNavigationSheetPage::~CNavigationSheetPage() = default;

CNavigationSheet::CNavigationSheet(const QString& caption, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_stack(new QStackedWidget(this))
{
    setWindowTitle(caption);
    setModal(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    SetNavigationWidth(kDefaultNavigationWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNavigationSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNavigationSheet::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == m_active || SetActivePage(row))
            return;
        SelectListRow(m_active);
        // A click selects its row after the change was refused: the page
        // that stayed is selected again once the click has ended.
        QMetaObject::invokeMethod(
            this, [this] { SelectListRow(m_active); }, Qt::QueuedConnection);
    });

    auto* pages = new QHBoxLayout;
    pages->addWidget(m_list);
    pages->addWidget(m_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addWidget(buttons);
}

CNavigationSheet::~CNavigationSheet()
{
    // Each view goes before its page, which it may point at.
    while (!m_pages.empty()) {
        Entry& entry = m_pages.back();
        if (entry.view) {
            m_stack->removeWidget(entry.view);
            delete entry.view;
        }
        m_pages.pop_back();
    }
}

void CNavigationSheet::SetNavigationWidth(int pixels)
{
    m_list->setFixedWidth(pixels);
}

int CNavigationSheet::AddPage(std::unique_ptr<CNavigationSheetPage> page)
{
    m_list->addItem(page->Title());
    m_pages.push_back(Entry{std::move(page), nullptr});
    return GetPageCount() - 1;
}

CNavigationSheetPage* CNavigationSheet::GetPage(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)].page.get();
}

QWidget* CNavigationSheet::GetPageView(int index) const
{
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return m_pages[static_cast<size_t>(index)].view;
}

bool CNavigationSheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    if (index == m_active)
        return true;
    if (m_active >= 0 && !m_pages[static_cast<size_t>(m_active)].page->OnKillActive())
        return false;
    ShowPage(index);
    return true;
}

void CNavigationSheet::accept()
{
    if (m_active >= 0 && !m_pages[static_cast<size_t>(m_active)].page->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        Entry& entry = m_pages[static_cast<size_t>(i)];
        if (entry.view && !entry.page->OnApply()) {
            // It has been validated already, when it was left.
            if (i != m_active)
                ShowPage(i);
            return;
        }
    }
    QDialog::accept();
}

void CNavigationSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A larger page grows the sheet to the right and down: it comes back
    // within the screen, so that its buttons stay in reach.
    KeepWithinScreen(*this);
}

void CNavigationSheet::setVisible(bool visible)
{
    // The first page goes in before the sheet takes its size and is mapped:
    // made once shown, it grew the sheet a moment later, and a click aimed
    // at the sheet the user saw met the page list instead.
    if (visible && m_active < 0 && !m_pages.empty()) {
        if (m_sizeForEveryPage)
            FitEveryPage();
        ShowPage(0);
    }
    QDialog::setVisible(visible);
}

void CNavigationSheet::FitEveryPage()
{
    QSize largest(0, 0);
    for (Entry& entry : m_pages) {
        if (entry.view)
            continue;
        QWidget* view = entry.page->CreateView(m_stack);
        if (!view)
            continue;
        largest =
            largest.expandedTo(view->sizeHint()).expandedTo(view->minimumSizeHint()).expandedTo(view->minimumSize());
        delete view;
    }
    m_stack->setMinimumSize(m_stack->minimumSize().expandedTo(largest));
}

void CNavigationSheet::ShowPage(int index)
{
    Entry& entry = m_pages[static_cast<size_t>(index)];
    if (!entry.view) {
        entry.view = entry.page->CreateView(m_stack);
        if (!entry.view)
            entry.view = new QWidget(m_stack);
        m_stack->addWidget(entry.view);
    }
    m_active = index;
    m_stack->setCurrentWidget(entry.view);
    // F1 outside the page (on the page list) asks about the page shown.
    setProperty(CDialogControls::kDialogIdProperty, entry.view->property(CDialogControls::kDialogIdProperty).toUInt());
    SelectListRow(index);
    entry.page->OnSetActive();
}

void CNavigationSheet::SelectListRow(int index)
{
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(index);
}
