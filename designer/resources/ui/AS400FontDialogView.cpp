#include "designer/resources/ui/AS400FontDialogView.h"

#include "platform/app/DialogControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using FontDialog = CAS400FontDialog;

} // namespace

CAS400FontDialogView::CAS400FontDialogView(QWidget* parent) : QDialog(parent)
{
    const CDialogControls controls(this, FontDialog::IDD);
    auto* faces = controls.Control<QListWidget>(FontDialog::IDC_TYPEFACE);
    auto* styles = controls.Control<QListWidget>(FontDialog::IDC_STYLE);
    auto* sizes = controls.Control<QListWidget>(FontDialog::IDC_SIZE);
    for (QListWidget* list : {faces, styles, sizes})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    faces->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    sizes->setMaximumWidth(fontMetrics().averageCharWidth() * 10);

    auto* lists = new QGridLayout;
    const std::pair<int, QListWidget*> columns[] = {
        {FontDialog::IDC_TYPEFACE, faces}, {FontDialog::IDC_STYLE, styles}, {FontDialog::IDC_SIZE, sizes}};
    int column = 0;
    for (const auto& [id, list] : columns) {
        QLabel* label = controls.Label(id, list);
        lists->addWidget(label, 0, column);
        lists->addWidget(list, 1, column);
        ++column;
    }

    // The group is titled with the text of the sample it holds.
    QGroupBox* sampleGroup = controls.TitledGroup(FontDialog::IDC_SAMPLE);
    m_sample = controls.In(sampleGroup).Control<QPushButton>(FontDialog::IDC_SAMPLE);
    m_sample->setFlat(true);
    m_sample->setFocusPolicy(Qt::NoFocus);
    m_sample->setMinimumSize(fontMetrics().averageCharWidth() * 28, 64);
    // A long sample or a large font does not widen the dialog.
    m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_sample->installEventFilter(this);
    (new QVBoxLayout(sampleGroup))->addWidget(m_sample);

    QGroupBox* displayGroup = controls.TitledGroup(0xFFFF);
    QRadioButton* documentFonts = controls.In(displayGroup).Radio(FontDialog::IDC_DOCUMENT_FONTS);
    QRadioButton* allFonts = controls.In(displayGroup).Radio(FontDialog::IDC_ALL_FONTS);
    auto* displayLayout = new QVBoxLayout(displayGroup);
    displayLayout->addWidget(documentFonts);
    displayLayout->addWidget(allFonts);

    QCheckBox* downloadable = controls.Check(FontDialog::IDC_DOWNLOADABLE);
    QCheckBox* resident = controls.Check(FontDialog::IDC_PRINTER_RESIDENT);
    for (QCheckBox* box : {downloadable, resident})
        box->setTristate(true);

    auto* counts = new QGridLayout;
    int row = 0;
    for (int id : {FontDialog::IDC_FONTS_USED, FontDialog::IDC_MAX_FONTS, FontDialog::IDC_FONT_INDEX}) {
        counts->addWidget(controls.Label(id), row, 0);
        QLabel* value = controls.Static(id);
        value->setMinimumWidth(fontMetrics().averageCharWidth() * 4);
        counts->addWidget(value, row, 1);
        ++row;
    }
    counts->addWidget(downloadable, row++, 0, 1, 2);
    counts->addWidget(resident, row, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    auto addButton = [&](int id) {
        QPushButton* button = controls.Button(id);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* ok = addButton(FontDialog::IDC_OK);
    ok->setDefault(true);
    QPushButton* cancel = addButton(FontDialog::IDC_CANCEL);
    buttons->addSpacing(8);
    QPushButton* dbcs = addButton(FontDialog::IDC_DBCS);
    QPushButton* defaultFont = addButton(FontDialog::IDC_DEFAULT_FONT);
    QPushButton* add = addButton(FontDialog::IDC_ADD);
    QPushButton* remove = addButton(FontDialog::IDC_REMOVE);
    QPushButton* edit = addButton(FontDialog::IDC_EDIT);
    buttons->addStretch(1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(sampleGroup, 1);
    lower->addWidget(displayGroup);
    lower->addLayout(counts);

    // A first start knows no host fonts: the user is told where they come
    // from rather than left with empty lists. The import is on the Add
    // dialog's background menu; this dialog has none.
    m_noFonts = new QLabel(QStringLiteral("No host fonts are defined yet. Choose \"Add...\" to define one; to "
                                          "read a font exchange file, double-click the background of that dialog "
                                          "with the right mouse button and choose \"Import...\"."),
                           this);
    m_noFonts->setObjectName(QStringLiteral("NoFontsHint"));
    m_noFonts->setWordWrap(true);
    m_noFonts->hide();

    auto* left = new QVBoxLayout;
    left->addLayout(lists, 1);
    left->addWidget(m_noFonts);
    left->addLayout(lower);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(faces, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_model.OnSelectTypeface(row);
    });
    connect(styles, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_model.OnSelectStyle(row);
    });
    connect(sizes, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            m_model.OnSelectSize(row);
    });
    connect(documentFonts, &QRadioButton::clicked, this,
            [this] { m_model.OnDisplayChoice(FontDialog::kDocumentFonts); });
    connect(allFonts, &QRadioButton::clicked, this, [this] { m_model.OnDisplayChoice(FontDialog::kAllFonts); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_model.OnOK())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbcs, &QPushButton::clicked, this, [this] { m_model.OnDbcsFont(); });
    connect(defaultFont, &QPushButton::clicked, this, [this] { m_model.OnDefaultFont(); });
    connect(add, &QPushButton::clicked, this, [this] { m_model.OnAdd(this); });
    connect(remove, &QPushButton::clicked, this, [this] { m_model.OnRemove(); });
    connect(edit, &QPushButton::clicked, this, [this] { m_model.OnEdit(this); });

    m_model.SetControlsChangedHandler([this] { ShowModel(); });
    m_model.SetSecondaryDialogRunner([this](CAS400FontDialog& secondary) {
        CAS400FontDialogView view(this);
        // The view's own model runs the second dialog: hand it the settings.
        CAS400FontDialog& model = view.Model();
        model.fontManager = secondary.fontManager;
        model.mode = secondary.mode;
        model.displayChoice = secondary.displayChoice;
        model.fontIndex = secondary.fontIndex;
        model.sampleText = secondary.sampleText;
        model.SetSecondaryFont(secondary.GetSecondaryFont());
        if (view.exec() != QDialog::Accepted)
            return false;
        secondary.SetSecondaryFont(model.GetSecondaryFont());
        return true;
    });
}

CAS400FontDialogView::~CAS400FontDialogView()
{
    m_model.SetControlsChangedHandler({});
    m_model.SetSecondaryDialogRunner({});
}

void CAS400FontDialogView::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        m_model.OnInitDialog();
        setWindowTitle(m_model.Title());
        ShowModel();
    }
    QDialog::showEvent(event);
}

bool CAS400FontDialogView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sample && event->type() == QEvent::Resize)
        ShowSample();
    return QDialog::eventFilter(watched, event);
}

void CAS400FontDialogView::ShowSample()
{
    // The button centres its text: one wider than the box lost its first
    // letters as well as its last.
    QStyleOptionButton option;
    option.initFrom(m_sample);
    const int margins = 2 * m_sample->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, m_sample);
    const int room = std::max(0, m_sample->contentsRect().width() - margins);
    m_sample->setText(QFontMetrics(m_sample->font()).elidedText(m_model.sampleText, Qt::ElideRight, room));
}

void CAS400FontDialogView::ShowModel()
{
    m_showing = true;
    ShowDialogModel(m_model, this);
    if (QWidget* dbcs = FindDialogControl(this, FontDialog::IDC_DBCS))
        dbcs->setVisible(m_model.IsDbcsButtonShown());
    m_sample->setFont(m_model.SampleFont().value_or(font()));
    ShowSample();
    if (const DialogControlState* faces = m_model.FindControl(FontDialog::IDC_TYPEFACE))
        m_noFonts->setVisible(faces->items.isEmpty());
    m_showing = false;
}
