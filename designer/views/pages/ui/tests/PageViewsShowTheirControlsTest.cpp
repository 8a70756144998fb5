// Every kind's own page of the sheet's table, shown in the real window
// offscreen: each control the page model holds has its widget, each
// editing control is a widget that sends the notification its row of the
// page's control table answers and shows the model's state, each number
// edit has its up-down (a Data or Position block's running from 1 to the
// input page's cells), and a picture of each page. The kinds come from the production table, so a
// page added there is checked here without another row.

#include "designer/views/pages/ui/tests/KindSheetWindowFixture.h"

#include "designer/elements/FormOutputElement.h"
#include "designer/elements/VariableStrings.h"
#include "designer/views/pages/DataPositionBlock.h"
#include "designer/views/pages/ElementPropPage.h"
#include "designer/views/pages/ui/ElementPageTable.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/ui/qt/UpDownControl.h"
#include "tests/support/DialogControlFinder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

class PageViewsTest : public KindSheetWindowTest
{
public:
    PageViewsTest() { RegisterVariableStrings(); }

    CFormElement* InInput(int type) { return Make(type, SourceCells(3, 5, 9, 6), nullptr, PaneSide::Input); }
    CFormElement* InOutput(int type) { return Make(type, Cells(3, 3, 10, 8), nullptr, PaneSide::Output); }
    // The document's form is an element the panes never create.
    CFormElement* NewForm(int)
    {
        CDocChangeGuard change(&Doc());
        return Doc().AddElement(new CFormOutputElement(&Doc()), FALSE, nullptr);
    }
};

// How the test makes an element of a kind: the pane it is drawn in; and the
// dialog template its page is, which help topics are keyed by.
struct KindMaker
{
    int type;
    const char* name;
    CFormElement* (PageViewsTest::*make)(int type);
    UINT dialog;
};

using T = FormElementType;

const KindMaker kMakers[] = {
    {T::Address, "address", &PageViewsTest::InInput, 112},
    {T::Barcode, "barcode", &PageViewsTest::InInput, 114},
    {T::Conditional, "conditional", &PageViewsTest::InInput, 115},
    {T::ExitParam, "exit-parameter", &PageViewsTest::InOutput, 118},
    {T::ExitProgram, "exit-program", &PageViewsTest::InOutput, 119},
    {T::Image, "image", &PageViewsTest::InOutput, 127},
    {T::Loop, "loop", &PageViewsTest::InInput, 130},
    {T::Output, "output", &PageViewsTest::NewForm, 156},
    {T::Remark, "remark", &PageViewsTest::InOutput, 163},
    {T::Resource, "resource", &PageViewsTest::InOutput, 165},
    {T::Source, "spooled-file", &PageViewsTest::InInput, 166},
    {T::Text, "text", &PageViewsTest::InOutput, 125},
    {T::Variable, "variable", &PageViewsTest::InInput, 169},
    {T::XmlAttribute, "xml-attribute", &PageViewsTest::InInput, 170},
    {T::XmlComment, "xml-comment", &PageViewsTest::InInput, 171},
    {T::XmlElement, "xml-element", &PageViewsTest::InInput, 172},
    {T::XmlInstruction, "xml-instruction", &PageViewsTest::InOutput, 173},
};

const KindMaker* MakerOf(int type)
{
    for (const KindMaker& maker : kMakers)
        if (maker.type == type)
            return &maker;
    return nullptr;
}

std::string NameOf(int type)
{
    const KindMaker* maker = MakerOf(type);
    return maker != nullptr ? maker->name : "kind-" + std::to_string(type);
}

} // namespace

// The table's rows print as their kinds.
void PrintTo(const CElementPageTable::Row& row, std::ostream* os)
{
    *os << NameOf(row.type);
}

namespace {

// Whether the widget can send the notification at all.
bool Sends(const QWidget* widget, PageNotification notification)
{
    switch (notification) {
    case PageNotification::SelChange:
    case PageNotification::CloseUp:
    case PageNotification::EditUpdate:
        return qobject_cast<const QComboBox*>(widget) != nullptr;
    case PageNotification::Change:
    case PageNotification::KillFocus:
        return qobject_cast<const QLineEdit*>(widget) != nullptr
               || qobject_cast<const QPlainTextEdit*>(widget) != nullptr
               || qobject_cast<const QComboBox*>(widget) != nullptr;
    case PageNotification::Clicked:
        return qobject_cast<const QAbstractButton*>(widget) != nullptr;
    case PageNotification::None:
        return true;
    }
    return false;
}

// What the widget shows of the model's state, for the widgets whose state
// the model holds as text or a check; nothing for the others.
std::optional<std::pair<QString, QString>> ShownAndHeld(const QWidget* widget, const DialogControlState& state)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return std::pair(edit->text(), state.text);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button != nullptr && button->isCheckable())
        return std::pair(QString::number(button->isChecked()), QString::number(state.check == 1));
    return std::nullopt;
}

class EveryPageTest : public PageViewsTest, public ::testing::WithParamInterface<CElementPageTable::Row>
{
protected:
    // The element of the row's kind with its page shown; its view.
    QWidget* ShowRowsPage()
    {
        const CElementPageTable::Row& row = GetParam();
        const KindMaker* maker = MakerOf(row.type);
        EXPECT_NE(maker, nullptr) << "no way to make a " << NameOf(row.type) << " here: add it to kMakers";
        if (maker == nullptr)
            return nullptr;
        CFormElement* element = (this->*maker->make)(row.type);
        EXPECT_NE(element, nullptr);
        return element != nullptr ? ShowKindPage(element) : nullptr;
    }
};

TEST_P(EveryPageTest, ShowsEveryControlOfItsModel)
{
    QWidget* view = ShowRowsPage();
    ASSERT_NE(view, nullptr);
    CElementPropPage* page = sheet->GetPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Window().Tabs()->tabText(1), page->GetTitle());
    EXPECT_EQ(page->GetDialogId(), MakerOf(GetParam().type)->dialog);

    for (const int id : page->ControlIds()) {
        if (id != 0) {
            EXPECT_NE(FindDialogControl<QWidget>(view, id), nullptr) << "control " << id << " of the model";
        }
    }
    for (const PageControl& control : page->GetControlTable()) {
        SCOPED_TRACE(control.id);
        QWidget* widget = RequireDialogControl<QWidget>(view, control.id);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(Sends(widget, control.notification)) << widget->metaObject()->className();
        if (const DialogControlState* state = page->FindControl(control.id)) {
            if (const auto shown = ShownAndHeld(widget, *state)) {
                EXPECT_EQ(shown->first, shown->second) << "the view shows the model's state";
            }
        }
        if (control.upDownId != 0) {
            EXPECT_NE(RequireDialogControl<CUpDownControl>(view, control.upDownId), nullptr) << control.upDownId;
        }
    }
    // The place of a Data or Position block runs over the input page.
    if (const auto* block = dynamic_cast<const CDataPositionBlock*>(page)) {
        const int largestColumn = Input().GetPixelWidth() / Input().GetCellWidth();
        const int largestLine = Input().GetPixelHeight() / Input().GetCellHeight();
        const DataPositionIds& ids = block->BlockIds();
        const std::pair<int, int> spins[] = {
            {ids.columnSpin, largestColumn}, {ids.lineSpin, largestLine}, {ids.widthSpin, largestColumn}};
        for (const auto& [spinId, largest] : spins) {
            SCOPED_TRACE(spinId);
            auto* spin = RequireDialogControl<CUpDownControl>(view, spinId);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->Minimum(), 1);
            EXPECT_EQ(spin->Maximum(), largest);
        }
    }
    SavePicture(NameOf(GetParam().type).c_str());
}

INSTANTIATE_TEST_SUITE_P(TheTable, EveryPageTest,
                         ::testing::ValuesIn(CElementPageTable::Instance().Rows().begin(),
                                             CElementPageTable::Instance().Rows().end()),
                         [](const auto& info) {
                             std::string name = NameOf(info.param.type);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
