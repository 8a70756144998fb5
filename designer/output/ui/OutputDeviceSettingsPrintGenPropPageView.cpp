#include "designer/output/ui/OutputDeviceSettingsPrintGenPropPageView.h"

#include "platform/ui/qt/DialogBinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using PrintGenPage = COutputDeviceSettingsPrintGenPropPage;

// What sits in the left-hand column: where the output goes and its form.
bool InLeftColumn(int id)
{
    switch (id) {
    case PrintGenPage::IDC_PRINTER_DEVICE:
    case PrintGenPage::IDC_OUTPUT_QUEUE:
    case PrintGenPage::IDC_LIBRARY:
    case PrintGenPage::IDC_USER_DATA:
    case PrintGenPage::IDC_FORM:
    case PrintGenPage::IDC_HOLD:
    case PrintGenPage::IDC_SAVE:
    case PrintGenPage::IDC_PDF_DATASTREAM:
        return true;
    default:
        return false;
    }
}

bool IsCopiesControl(int id)
{
    return id == PrintGenPage::IDC_COPIES || id == PrintGenPage::IDC_COPIES_NUMBER
           || id == PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE;
}

} // namespace

COutputDeviceSettingsPrintGenPropPageView::COutputDeviceSettingsPrintGenPropPageView(PrintGenPage& model,
                                                                                     QWidget* parent)
    : COutputDevicePropPageView(model, parent), m_page(model)
{
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    auto* nameRow = new QHBoxLayout;
    int copiesRow = -1;
    auto* copiesBox = new QHBoxLayout;
    const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM"));
    // Made in tab order, which is the order Tab follows; placed by column.
    for (const int id : model.TabOrder()) {
        QWidget* widget = MakeControl(id);
        Connect(id, widget);
        if (id == PrintGenPage::IDC_NAME) {
            nameRow->addWidget(Label(id));
            nameRow->addWidget(widget, 1);
            continue;
        }
        QGridLayout* grid = InLeftColumn(id) ? left : right;
        if (IsCopiesControl(id)) {
            // The number with its radio button beside it, the other below.
            if (copiesRow < 0) {
                copiesRow = grid->rowCount();
                grid->addWidget(Label(PrintGenPage::IDC_COPIES), copiesRow, 0);
                grid->addLayout(copiesBox, copiesRow, 1, 1, 2);
            }
            if (id == PrintGenPage::IDC_COPIES)
                copiesBox->insertWidget(0, widget);
            else if (id == PrintGenPage::IDC_COPIES_NUMBER)
                copiesBox->addWidget(widget);
            else
                grid->addWidget(widget, copiesRow + 1, 1, 1, 2);
            continue;
        }
        const int row = grid->rowCount();
        if (qobject_cast<QCheckBox*>(widget)) {
            grid->addWidget(widget, row, 0, 1, 3);
            continue;
        }
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
            widget->setMinimumWidth(textWidth);
        grid->addWidget(Label(id == PrintGenPage::IDC_OFFSETS ? PrintGenPage::IDC_OFFSETS_LABEL : id), row, 0);
        grid->addWidget(widget, row, 1, 1, 2);
    }
    copiesBox->addStretch(1);
    for (QGridLayout* grid : {left, right}) {
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(grid->rowCount(), 1);
    }
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(nameRow);
    layout->addStretch(1);

    ChainTabOrder(model.TabOrder());
    InitDialog();
}

QWidget* COutputDeviceSettingsPrintGenPropPageView::MakeControl(int id)
{
    switch (id) {
    case PrintGenPage::IDC_PRINTER_DEVICE:
    case PrintGenPage::IDC_OUTPUT_QUEUE: {
        QComboBox* box = DropList(id);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        LimitTypedLength(box->lineEdit(), PrintGenPage::kNameLimit);
        return box;
    }
    case PrintGenPage::IDC_LIBRARY:
    case PrintGenPage::IDC_USER_DATA:
    case PrintGenPage::IDC_FORM:
        return UpperEdit(id, PrintGenPage::kNameLimit);
    case PrintGenPage::IDC_DRAWER:
    case PrintGenPage::IDC_NO_PRINT_BORDER:
        return UpperEdit(id, PrintGenPage::kDrawerLimit);
    case PrintGenPage::IDC_PAGE_HEIGHT:
    case PrintGenPage::IDC_PAGE_WIDTH:
        return UpperEdit(id, PrintGenPage::kSizeLimit);
    case PrintGenPage::IDC_COPIES: {
        QLineEdit* edit = NumberEdit(id);
        edit->setFixedWidth(kNumberWidth);
        return edit;
    }
    case PrintGenPage::IDC_START_LINE:
        return NumberEdit(id, PrintGenPage::kSizeLimit);
    case PrintGenPage::IDC_HOLD:
    case PrintGenPage::IDC_SAVE:
    case PrintGenPage::IDC_PDF_DATASTREAM:
        return Check(id);
    case PrintGenPage::IDC_COPIES_NUMBER:
    case PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE:
        return Radio(id);
    case PrintGenPage::IDC_FONT_GROUP: {
        QLineEdit* edit = Edit(id, PrintGenPage::kFontGroupLimit);
        edit->setReadOnly(true);
        return edit;
    }
    case PrintGenPage::IDC_PRINTER_RESOURCE:
        return Edit(id, PrintGenPage::kFontGroupLimit);
    case PrintGenPage::IDC_OFFSETS:
        return Button(id);
    case PrintGenPage::IDC_NAME:
        return Static(id);
    default:
        return DropList(id);
    }
}

void COutputDeviceSettingsPrintGenPropPageView::Connect(int id, QWidget* widget)
{
    PrintGenPage& page = m_page;
    switch (id) {
    case PrintGenPage::IDC_OUTPUT_QUEUE: {
        auto* box = static_cast<QComboBox*>(widget);
        OnFocusOut(box, [this, &page] {
            const QWidget* focused = QApplication::focusWidget();
            const int focusedId = focused ? focused->objectName().toInt() : 0;
            bool toLibrary = false;
            Forward([&] {
                toLibrary = page.OnOutputQueueKillFocus(focusedId);
                return true;
            });
            if (toLibrary) {
                if (auto* library = FindDialogControl<QLineEdit>(this, PrintGenPage::IDC_LIBRARY))
                    library->setFocus(Qt::TabFocusReason);
            }
            return true;
        });
        connect(box, &QComboBox::activated, this, [this, box, &page](int index) {
            if (index >= 0)
                Forward([&page, entry = box->itemText(index)] { return page.OnOutputQueueSelected(entry); });
        });
        break;
    }
    case PrintGenPage::IDC_COPIES:
        OnFocusOut(widget, [this, &page] { return Forward([&page] { return page.OnCopiesKillFocus(); }); });
        break;
    case PrintGenPage::IDC_COPIES_NUMBER:
    case PrintGenPage::IDC_COPIES_FROM_SPOOLED_FILE:
        connect(static_cast<QRadioButton*>(widget), &QRadioButton::clicked, this,
                [this, &page] { Forward([&page] { return page.OnCopiesSourceClicked(); }); });
        break;
    case PrintGenPage::IDC_OFFSETS:
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, [&page] { page.OnOffsets(); });
        break;
    default:
        break;
    }
}
