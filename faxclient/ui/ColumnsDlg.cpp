#include "faxclient/ui/ColumnsDlg.h"

#include "faxclient/QueueRecord.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Cp1252.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/qt/DialogBinder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTitleMargin = 12;

bool HoldsField(const QueueColumns& columns, int field)
{
    return std::any_of(columns.begin(), columns.end(), [field](const auto& column) { return column->field == field; });
}

// The field's entry leaves from and, unless to holds the field, a new one
// joins to's end.
void MoveField(QueueColumns& from, QueueColumns& to, int field)
{
    std::erase_if(from, [field](const auto& column) { return column->field == field; });
    if (!HoldsField(to, field))
        to.push_back(std::make_unique<CQCol>(field));
}

} // namespace

int QueueColumnWidth(const CQCol& column, const QFontMetrics& listFont)
{
    return listFont.horizontalAdvance(kwvd::FromCp1252(column.title)) + kTitleMargin;
}

CColumnsDlg::CColumnsDlg(QWidget* parent) : QDialog(parent), CDialogModel(IDD)
{
    RegisterClientDialogStrings();
    SetClientCheckTexts(*this);
    BindCheck(IDC_AUTO_SIZE, &AutoSize);
    FillAvailable();

    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));
    m_availableBox = controls.Control<QListWidget>(IDC_AVAILABLE);
    m_displayedBox = controls.Control<QListWidget>(IDC_DISPLAYED);
    m_add = controls.Button(IDC_ADD);
    m_remove = controls.Button(IDC_REMOVE);
    m_moveUp = controls.Button(IDC_MOVE_UP);
    m_moveDown = controls.Button(IDC_MOVE_DOWN);
    QPushButton* reset = controls.Button(IDC_RESET);
    for (QPushButton* button : {m_add, m_remove, m_moveUp, m_moveDown})
        button->setEnabled(false);
    for (QListWidget* box : {m_availableBox, m_displayedBox})
        box->installEventFilter(this);

    connect(m_add, &QPushButton::clicked, this, &CColumnsDlg::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CColumnsDlg::OnRemove);
    connect(m_moveUp, &QPushButton::clicked, this, &CColumnsDlg::OnMoveUp);
    connect(m_moveDown, &QPushButton::clicked, this, &CColumnsDlg::OnMoveDown);
    connect(reset, &QPushButton::clicked, this, &CColumnsDlg::OnReset);
    connect(m_availableBox, &QListWidget::itemDoubleClicked, this, &CColumnsDlg::OnAdd);
    connect(m_displayedBox, &QListWidget::itemDoubleClicked, this, &CColumnsDlg::OnRemove);

    auto* grid = new QGridLayout;
    grid->addWidget(controls.Label(IDC_AVAILABLE, m_availableBox), 0, 0);
    grid->addWidget(m_availableBox, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(controls.Label(IDC_DISPLAYED, m_displayedBox), 0, 2);
    grid->addWidget(m_displayedBox, 1, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(m_moveUp);
    right->addWidget(m_moveDown);
    right->addStretch();
    right->addWidget(reset);
    grid->addLayout(right, 1, 3);
    grid->addWidget(controls.Check(IDC_AUTO_SIZE), 2, 0, 1, 4);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    NameDialogControl(buttons->button(QDialogButtonBox::Ok), IDOK);
    NameDialogControl(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &CColumnsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CColumnsDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    InstallControlHelp(this);
}

void CColumnsDlg::OnInitDialog()
{
    m_initialised = true;
    UpdateData(*this, this, false);
    FillListBox(m_availableBox, m_available, true);
    FillListBox(m_displayedBox, m_displayed, false);
}

void CColumnsDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CColumnsDlg::MoveToDisplayed(int field)
{
    MoveField(m_available, m_displayed, field);
}

void CColumnsDlg::MoveToAvailable(int field)
{
    MoveField(m_displayed, m_available, field);
}

void CColumnsDlg::FillAvailable()
{
    m_available.clear();
    for (int field = 0; field < QueueRecord::kFieldCount; ++field)
        m_available.push_back(std::make_unique<CQCol>(field));
}

void CColumnsDlg::RefreshLists(bool displayedOnly)
{
    UpdateData(*this, this, true);
    if (!displayedOnly)
        FillListBox(m_availableBox, m_available, true);
    FillListBox(m_displayedBox, m_displayed, false);
}

void CColumnsDlg::SetAutoSize(bool autoSize)
{
    AutoSize = autoSize ? 1 : 0;
    UpdateData(*this, this, false);
}

QueueColumns CColumnsDlg::TakeColumns(const QFontMetrics& listFont) const
{
    QueueColumns columns;
    for (const auto& shown : m_displayed) {
        auto column = std::make_unique<CQCol>(static_cast<int>(shown->field));
        column->width = QueueColumnWidth(*column, listFont);
        columns.push_back(std::move(column));
    }
    return columns;
}

void CColumnsDlg::OnAdd()
{
    MoveSelected(m_availableBox, &CColumnsDlg::MoveToDisplayed);
}

void CColumnsDlg::OnRemove()
{
    MoveSelected(m_displayedBox, &CColumnsDlg::MoveToAvailable);
}

// The selection stays where it was, or on the last entry.
void CColumnsDlg::MoveSelected(QListWidget* box, void (CColumnsDlg::*move)(int))
{
    const int row = box->currentRow();
    const int field = SelectedField(box);
    if (field < 0)
        return;
    (this->*move)(field);
    RefreshLists();
    SelectNear(box, row);
}

void CColumnsDlg::OnMoveUp()
{
    Move(-1);
}

void CColumnsDlg::OnMoveDown()
{
    Move(1);
}

// The entry is selected again by its place: a title may begin another's
// ("User", "User Id") or repeat it ("Status"), so a search by title could
// select a different column.
void CColumnsDlg::Move(int by)
{
    const int row = m_displayedBox->currentRow();
    if (SelectedField(m_displayedBox) < 0)
        return;
    const int to = row + by;
    if (to >= 0 && to < static_cast<int>(m_displayed.size()))
        std::swap(m_displayed[static_cast<size_t>(row)], m_displayed[static_cast<size_t>(to)]);
    RefreshLists(true);
    SelectNear(m_displayedBox, std::clamp(to, 0, static_cast<int>(m_displayed.size()) - 1));
}

void CColumnsDlg::OnReset()
{
    FillAvailable();
    m_displayed.clear();
    for (const int field : kDefaultColumnFields)
        MoveToDisplayed(field);
    RefreshLists();
}

void CColumnsDlg::OnAvailableFocus()
{
    m_displayedBox->setCurrentRow(-1);
    m_add->setEnabled(true);
    for (QPushButton* button : {m_remove, m_moveUp, m_moveDown})
        button->setEnabled(false);
}

void CColumnsDlg::OnDisplayedFocus()
{
    m_availableBox->setCurrentRow(-1);
    m_add->setEnabled(false);
    for (QPushButton* button : {m_remove, m_moveUp, m_moveDown})
        button->setEnabled(true);
}

void CColumnsDlg::accept()
{
    if (UpdateData(*this, this, true))
        QDialog::accept();
}

bool CColumnsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_availableBox)
            OnAvailableFocus();
        else if (watched == m_displayedBox)
            OnDisplayedFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// Each item carries its column's field, by which the lists find the column.
void CColumnsDlg::FillListBox(QListWidget* box, const QueueColumns& columns, bool sorted)
{
    std::vector<const CQCol*> order;
    for (const auto& column : columns)
        order.push_back(column.get());
    if (sorted) {
        std::stable_sort(order.begin(), order.end(), [](const CQCol* a, const CQCol* b) {
            return kwvd::FromCp1252(a->title).compare(kwvd::FromCp1252(b->title), Qt::CaseInsensitive) < 0;
        });
    }
    box->clear();
    for (const CQCol* column : order) {
        auto* item = new QListWidgetItem(kwvd::FromCp1252(column->title), box);
        item->setData(Qt::UserRole, static_cast<int>(column->field));
    }
}

int CColumnsDlg::SelectedField(const QListWidget* box)
{
    const QListWidgetItem* item = box->currentItem();
    return item != nullptr && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void CColumnsDlg::SelectNear(QListWidget* box, int index)
{
    if (box->count() == 0)
        return;
    box->setCurrentRow(std::min(index, box->count() - 1));
}
