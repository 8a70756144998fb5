#include "designer/resources/ui/AS400FontAddDialogView.h"

#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/fonts/FontStrings.h"
#include "designer/resources/ui/AS400FontDialogView.h"
#include "designer/resources/ui/FontDialogTexts.h"
#include "platform/app/DialogControls.h"
#include "shared/controls/SelectiveEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using AddDialog = CAS400FontAddDialog;

// A group of labelled rows, made after the fields it holds so that the tab
// goes through them as they were made.
QGroupBox* RowsGroup(const CDialogControls& controls, int textId, std::initializer_list<std::pair<int, QWidget*>> rows)
{
    QGroupBox* group = controls.TitledGroup(textId);
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const auto& [id, widget] : rows) {
        widget->setParent(group);
        if (qobject_cast<QCheckBox*>(widget) != nullptr) {
            grid->addWidget(widget, row, 0, 1, 2);
        } else {
            QLabel* label = controls.In(group).Label(id, widget);
            grid->addWidget(label, row, 0);
            grid->addWidget(widget, row, 1);
        }
        ++row;
    }
    return group;
}

} // namespace

CAS400FontAddDialogView::CAS400FontAddDialogView(QWidget* parent) : QDialog(parent)
{
    const CDialogControls controls(this, AddDialog::IDD);
    auto nameEdit = [&controls](int id, int maxChars, bool hostName) {
        auto* edit = controls.Control<CSelectiveEdit>(id);
        if (hostName)
            edit->m_caseMode = 1;
        LimitTypedLength(edit, maxChars);
        const int chars = maxChars > 0 ? maxChars + 2 : 24;
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * chars + 12);
        return edit;
    };
    auto numberEdit = [&controls](int id) {
        QLineEdit* edit = controls.NumberEdit(id);
        edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 9 + 12);
        return edit;
    };
    QGroupBox* general =
        RowsGroup(controls, 0xFFF0,
                  {{AddDialog::IDC_FAMILY_NAME, nameEdit(AddDialog::IDC_FAMILY_NAME, 0, false)},
                   {AddDialog::IDC_LIBRARY, nameEdit(AddDialog::IDC_LIBRARY, AddDialog::kLibraryLimit, true)},
                   {AddDialog::IDC_DBCS, controls.Check(AddDialog::IDC_DBCS)}});
    QGroupBox* downloadable = RowsGroup(
        controls, 0xFFF1,
        {{AddDialog::IDC_CHARSET_NAME, nameEdit(AddDialog::IDC_CHARSET_NAME, AddDialog::kNameLimit, true)},
         {AddDialog::IDC_CODED_FONT_NAME, nameEdit(AddDialog::IDC_CODED_FONT_NAME, AddDialog::kNameLimit, true)},
         {AddDialog::IDC_CODE_PAGE_NAME, nameEdit(AddDialog::IDC_CODE_PAGE_NAME, AddDialog::kNameLimit, true)}});
    QComboBox* style = controls.DropList(AddDialog::IDC_STYLE);
    QGroupBox* attributes = RowsGroup(controls, 0xFFF3,
                                      {{AddDialog::IDC_BOLD, controls.Check(AddDialog::IDC_BOLD)},
                                       {AddDialog::IDC_ITALIC, controls.Check(AddDialog::IDC_ITALIC)},
                                       {AddDialog::IDC_UNDERLINE, controls.Check(AddDialog::IDC_UNDERLINE)},
                                       {AddDialog::IDC_STRIKEOUT, controls.Check(AddDialog::IDC_STRIKEOUT)}});
    QGroupBox* emulation = RowsGroup(
        controls, 0xFFF2, {{AddDialog::IDC_HEIGHT, numberEdit(AddDialog::IDC_HEIGHT)}, {AddDialog::IDC_STYLE, style}});
    QLabel* heightUnit = controls.In(emulation).Label(0xFFF5);
    heightUnit->setObjectName(QStringLiteral("heightUnit"));
    static_cast<QGridLayout*>(emulation->layout())->addWidget(heightUnit, 0, 2);
    emulation->layout()->addWidget(attributes);
    QGroupBox* resident = RowsGroup(controls, 0xFFF4,
                                    {{AddDialog::IDC_FGID, numberEdit(AddDialog::IDC_FGID)},
                                     {AddDialog::IDC_CHARACTER_ID, numberEdit(AddDialog::IDC_CHARACTER_ID)},
                                     {AddDialog::IDC_CODE_PAGE_ID, numberEdit(AddDialog::IDC_CODE_PAGE_ID)},
                                     {AddDialog::IDC_WIDTH, numberEdit(AddDialog::IDC_WIDTH)}});

    auto* buttons = new QVBoxLayout;
    auto addButton = [&](int id) {
        QPushButton* button = controls.Button(id);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* ok = addButton(AddDialog::IDC_OK);
    ok->setDefault(true);
    QPushButton* cancel = addButton(AddDialog::IDC_CANCEL);
    QPushButton* add = addButton(AddDialog::IDC_ADD);
    buttons->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(general, 0, 0);
    grid->addWidget(downloadable, 1, 0);
    grid->addWidget(emulation, 0, 1, 2, 1);
    grid->addWidget(resident, 2, 0, 1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        Read();
        if (m_model.OnOK()) {
            accept();
            return;
        }
        Show();
        FocusFailed();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        Read();
        m_model.OnAdd();
        Show();
        FocusFailed();
    });
    if (auto* dbcs = FindDialogControl<QCheckBox>(this, AddDialog::IDC_DBCS)) {
        connect(dbcs, &QCheckBox::clicked, this, [this] {
            Read();
            m_model.OnDbcs();
            Show();
        });
    }
    ShowDialogModel(m_model, this);
}

CAS400FontAddDialogView::~CAS400FontAddDialogView() = default;

void CAS400FontAddDialogView::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        m_model.OnInitDialog();
        setWindowTitle(m_model.Title());
        if (QWidget* add = FindDialogControl(this, AddDialog::IDC_ADD))
            add->setVisible(m_model.IsAddButtonShown());
        Show();
    }
    QDialog::showEvent(event);
}

void CAS400FontAddDialogView::Show()
{
    ShowDialogModel(m_model, this);
}

void CAS400FontAddDialogView::Read()
{
    ReadDialogModel(m_model, this);
}

void CAS400FontAddDialogView::FocusFailed()
{
    FocusFailedControl(m_model, this);
}

QMenu* CAS400FontAddDialogView::ContextMenu()
{
    if (m_menu == nullptr) {
        m_menu = new QMenu(this);
        m_menu->addAction(m_model.GetLabel(AddDialog::ID_FONT_IMPORT), this, [this] { m_model.OnImport(); });
        m_menu->addAction(m_model.GetLabel(AddDialog::ID_FONT_EXPORT), this, [this] { m_model.OnExport(); });
    }
    return m_menu;
}

void CAS400FontAddDialogView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        ContextMenu()->popup(event->globalPosition().toPoint());
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void RegisterFontDialogStrings()
{
    RegisterFontStrings();
    RegisterFontDialogTexts();
}

BOOL RunAS400FontDialog(CFontManager& manager, FontDialogRun& run)
{
    // Over the window it is asked from (a sheet's page): F1 in it answers
    // with that page's topic, and help open beside that window stays usable.
    QWidget* from = QApplication::activeModalWidget();
    CAS400FontDialogView view(from != nullptr ? from : QApplication::activeWindow());
    CAS400FontDialog& model = view.Model();
    model.fontManager = &manager;
    model.fontIndex = run.index;
    model.displayChoice = run.listChoice;
    model.sampleText = run.sampleText;
    if (view.exec() != QDialog::Accepted)
        return FALSE;
    run.primary = model.GetPrimaryFont();
    run.secondary = model.GetSecondaryFont();
    run.listChoice = model.displayChoice;
    return TRUE;
}

BOOL RunAS400FontAddDialog(CFontManager& manager, CAS400Font*& font, BOOL editMode, QObject* parent)
{
    CAS400FontAddDialogView view(qobject_cast<QWidget*>(parent));
    CAS400FontAddDialog& model = view.Model();
    model.fontManager = &manager;
    model.font = font;
    model.editMode = editMode;
    // Cancel after "&Add" still reports the fonts added.
    view.exec();
    if (!editMode)
        font = model.font;
    return model.changed;
}
