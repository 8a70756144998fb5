// Every kind the user can insert, in a spooled-file design and in an XML
// design, as its row in the explorer: the row is never blank, whatever the
// element's description, through a rename, undo and redo, and a save and
// reopen.

#include "designer/elements/FormElement.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/tests/ExplorerHintForwarder.h"
#include "tests/support/NullDesignFrame.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/WvdDocumentFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <ostream>

namespace explorer_label_test {

namespace {

struct LabelCase
{
    const char* name;
    int type;
    bool xml; // inserted into an XML design
    const char* label;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

// What a new element of each kind shows: its automatic description where
// the kind makes one, else the kind's name.
const LabelCase kLabelCases[] = {
    {"address", FormElementType::Address, false, "Destination"},
    {"barcode", FormElementType::Barcode, false, "Barcode"},
    {"conditional", FormElementType::Conditional, false, "PAGE == "},
    {"eraser", FormElementType::Eraser, false, "Eraser"},
    {"exit_parameter", FormElementType::ExitParam, false, "PARM1  "},
    {"exit_program", FormElementType::ExitProgram, false, "Exit Program"},
    {"image", FormElementType::Image, false, "Image"},
    {"loop", FormElementType::Loop, false, "Loop"},
    {"output", FormElementType::Output, false, "Default Output Device"},
    {"remark", FormElementType::Remark, false, "Remark"},
    {"resource", FormElementType::Resource, false, "Resource"},
    {"source", FormElementType::Source, false, "Section of spooled file"},
    {"text", FormElementType::Text, false, "Static text"},
    {"variable", FormElementType::Variable, false, "Variable"},
    {"xml_element", FormElementType::XmlElement, true, "XML Element"},
    {"xml_attribute", FormElementType::XmlAttribute, true, "XML Attribute"},
    {"xml_comment", FormElementType::XmlComment, true, "XML Comment"},
    {"xml_instruction", FormElementType::XmlInstruction, true, "XML Instruction"},
    {"xml_conditional", FormElementType::Conditional, true, "PAGE == "},
    {"xml_loop", FormElementType::Loop, true, "Loop"},
    {"xml_variable", FormElementType::Variable, true, "Variable"},
    {"xml_remark", FormElementType::Remark, true, "Remark"},
    {"xml_exit_program", FormElementType::ExitProgram, true, "Exit Program"},
    {"xml_exit_parameter", FormElementType::ExitParam, true, "PARM1  "},
    {"xml_output", FormElementType::Output, true, "Default Output Device"},
    {"xml_address", FormElementType::Address, true, "Destination"},
};

class ExplorerLabel : public ::testing::TestWithParam<LabelCase>
{
protected:
    ~ExplorerLabel() override { Show(nullptr); }

    void Show(CDesignerDoc* shown)
    {
        if (doc != nullptr)
            doc->RemoveChangeListener(&forwarder);
        if (shown != nullptr)
            shown->AddChangeListener(&forwarder);
        pane->SetDocument(shown);
        doc = shown;
        if (shown != nullptr)
            tree().expandAll();
    }

    CExplorerTreeCtrl& tree() const { return *pane->GetTree(); }

    // The element at the new one's place in document order, which undo,
    // redo and a reopen keep; null when there is none of the row's kind.
    CFormElement* Inserted() const
    {
        qsizetype at = 0;
        for (CObject* object : doc->GetElementList())
            if (at++ == place)
                if (auto* element = dynamic_cast<CFormElement*>(object);
                    element && element->GetType() == GetParam().type)
                    return element;
        return nullptr;
    }

    QString LabelOf(CFormElement* element) const
    {
        TreeItem item = pane->FindItem(element);
        EXPECT_NE(item, nullptr) << "no row for the element";
        return item != nullptr ? tree().GetItemLabel(item) : QString();
    }

    // As the user renames: the label edited in place, then Enter.
    void Rename(CFormElement* element, const QString& text)
    {
        TreeItem item = pane->FindItem(element);
        ASSERT_NE(item, nullptr);
        tree().SelectCaret(item);
        tree().EditLabel(item);
        QLineEdit* editor = tree().GetEditControl();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor commits queued
        // The closed editor goes, so the next edit finds its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    WvdTestEnvironment environment;
    NullDesignFrame frame;
    QWidget frameWindow;
    ExplorerHintForwarder forwarder;
    std::unique_ptr<CExplorerPane> pane = [this] {
        auto made = std::make_unique<CExplorerPane>(&frame, &frameWindow);
        forwarder.pane = made.get();
        return made;
    }();
    CDesignerDoc* doc = nullptr;
    qsizetype place = -1;
};

TEST_P(ExplorerLabel, TheRowOfANewElementShowsItsLabelThroughEveryChange)
{
    const LabelCase& c = GetParam();
    const QString label = QString::fromLatin1(c.label);
    CDesignerDoc design;
    ASSERT_TRUE(design.OnNewDocument());
    if (c.xml) {
        ASSERT_TRUE(design.SetDocType(1));
    }
    Show(&design);

    // An Address goes where it belongs, into the Output element.
    CFormElement* anchor = nullptr;
    if (c.type == FormElementType::Address)
        for (CObject* object : design.GetElementList())
            if (auto* element = dynamic_cast<CFormElement*>(object);
                element && element->GetType() == FormElementType::Output)
                anchor = element;
    const qsizetype count = design.GetElementList().GetCount();
    CFormElement* element = design.InsertNewElement(c.type, anchor);
    ASSERT_NE(element, nullptr);
    for (CObject* object : design.GetElementList()) {
        ++place;
        if (object == element)
            break;
    }
    ASSERT_EQ(Inserted(), element);
    EXPECT_EQ(LabelOf(element).toStdString(), label.toStdString()) << "inserted";

    design.OnEditUndo();
    ASSERT_EQ(design.GetElementList().GetCount(), count) << "undo takes the new element out";
    design.OnEditRedo();
    ASSERT_NE(Inserted(), nullptr);
    EXPECT_EQ(LabelOf(Inserted()).toStdString(), label.toStdString()) << "after redo";

    Rename(Inserted(), QStringLiteral("Renamed"));
    EXPECT_EQ(Inserted()->GetDescription(), QStringLiteral("Renamed"));
    EXPECT_EQ(LabelOf(Inserted()).toStdString(), "Renamed") << "renamed";
    design.OnEditUndo();
    EXPECT_EQ(LabelOf(Inserted()).toStdString(), label.toStdString()) << "rename undone";
    design.OnEditRedo();
    EXPECT_EQ(LabelOf(Inserted()).toStdString(), "Renamed") << "rename redone";

    design.OnEditUndo();
    ASSERT_EQ(LabelOf(Inserted()).toStdString(), label.toStdString()) << "back to the new element";

    // The edit starts from the description, not from a name shown in its
    // place: Enter on it untouched names nothing.
    const QString description = Inserted()->GetDescription();
    tree().SelectCaret(pane->FindItem(Inserted()));
    tree().EditLabel(pane->FindItem(Inserted()));
    ASSERT_NE(tree().GetEditControl(), nullptr);
    EXPECT_EQ(tree().GetEditControl()->text().toStdString(), description.toStdString());
    QTest::keyClick(tree().GetEditControl(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Inserted()->GetDescription().toStdString(), description.toStdString());
    EXPECT_EQ(LabelOf(Inserted()).toStdString(), label.toStdString()) << "edited untouched";

    const QString path = environment.folder.filePath(QStringLiteral("labels.wvd"));
    ASSERT_TRUE(design.DoSave(path, TRUE));
    Show(nullptr);
    design.OnCloseDocument();

    CDesignerDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    Show(&reopened);
    ASSERT_NE(Inserted(), nullptr);
    EXPECT_EQ(LabelOf(Inserted()).toStdString(), label.toStdString()) << "reopened";
    Show(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryInsertableKind, ExplorerLabel, ::testing::ValuesIn(kLabelCases), NamedByRow);

} // namespace

} // namespace explorer_label_test
