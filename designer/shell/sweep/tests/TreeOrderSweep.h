#pragma once
// The command sweep's moves and rules about the element tree: drag and drop
// in the explorer (into, out of and between containers, by mouse press,
// move and release), paste of what another designer copied from a print or
// an XML design, and what must hold after every step: each container lists
// its children in document order, the export writes each container's
// records in the explorer's order, no Break Loop is written outside a loop
// and a print design holds no XML element.
//
// Included by CommandSweepTest.cpp after its Sweep class, inside its
// namespace (the headers it needs come first there); kMoves and kInvariants
// name the functions below.

// ---------------------------------------------------------------- helpers

inline std::vector<CFormElement*> ChildrenListed(const CFormElement* container)
{
    std::vector<CFormElement*> children;
    ChildPosition position = container->GetFirstChildPosition();
    while (!position.IsNull())
        if (CFormElement* child = container->GetNextChild(position))
            children.push_back(child);
    return children;
}

inline std::string Names(const std::vector<CFormElement*>& elements)
{
    std::string text;
    for (CFormElement* element : elements)
        text += (text.empty() ? "\"" : ", \"") + Text(element->GetDescription()) + "\"";
    return text.empty() ? std::string("none") : text;
}

// What another designer copied: a document of its own, of either type, with
// a Conditional that breaks its Loop.
class OtherDesign
{
public:
    OtherDesign(const QString& sample, bool xml)
    {
        ScopedPromptAnswers quiet;
        if (xml) {
            if (!doc.OnNewDocument() || !doc.SetDocType(1))
                return;
            CFormElement* element = doc.InsertNewElement(FormElementType::XmlElement, nullptr);
            doc.InsertNewElement(FormElementType::XmlInstruction, element);
            doc.InsertNewElement(FormElementType::XmlComment, element);
            doc.InsertNewElement(FormElementType::XmlAttribute, element);
        } else if (!doc.OnOpenDocument(sample)) {
            return;
        }
        CFormElement* loop = doc.InsertNewElement(FormElementType::Loop, nullptr);
        auto* breaking =
            dynamic_cast<CFormConditionalElement*>(doc.InsertNewElement(FormElementType::Conditional, loop));
        if (loop == nullptr || breaking == nullptr || breaking->GetParent() != loop)
            return;
        breaking->SetBreakLoop(TRUE);
        doc.InsertNewElement(FormElementType::Variable, breaking);
        ready = true;
    }
    ~OtherDesign() { doc.OnCloseDocument(); }
    OtherDesign(const OtherDesign&) = delete;
    OtherDesign& operator=(const OtherDesign&) = delete;

    CDesignerDoc doc;
    bool ready = false;
};

// The sweep's two other designs, made at their first use.
struct OtherDesigns
{
    std::unique_ptr<OtherDesign> print;
    std::unique_ptr<OtherDesign> xml;
};

inline OtherDesign* OtherDesignOf(Sweep& s, bool xml)
{
    if (!s.treeState)
        s.treeState = std::make_shared<OtherDesigns>();
    auto& designs = *static_cast<OtherDesigns*>(s.treeState.get());
    std::unique_ptr<OtherDesign>& design = xml ? designs.xml : designs.print;
    if (!design) {
        // The other design lies beside this one and shares its logo: a
        // logo of another folder under the same name is refused at export,
        // as it should be, and would stop every check that reads the export.
        const QString sample = QFileInfo(s.Path()).dir().filePath(QStringLiteral("other-sample.wvd"));
        if (!QFileInfo::exists(sample))
            QFile::copy(QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd"), sample);
        design = std::make_unique<OtherDesign>(sample, xml);
    }
    return design->ready ? design.get() : nullptr;
}

// ---------------------------------------------------------------- moves

// A drag in the explorer with the mouse: press on one row, move past the
// drag distance, move onto the upper quarter (before), the middle (into) or
// the lower part (after) of another row, release; with Ctrl held, a copy.
inline std::optional<std::string> DragInExplorer(Sweep& s)
{
    s.BackToFrame();
    CExplorerTreeCtrl& tree = *s.explorer->GetTree();
    const std::vector<TreeItem> rows = s.VisibleRows();
    if (rows.size() < 3)
        return std::nullopt;
    TreeItem dragged = rows[1 + static_cast<size_t>(s.Draw(static_cast<int>(rows.size()) - 1))];
    tree.scrollToItem(CExplorerTreeCtrl::FromItem(dragged));
    s.Settle();
    const QRect port = tree.viewport()->rect();
    std::vector<TreeItem> targets;
    for (TreeItem row : rows)
        if (row != dragged && port.contains(tree.visualItemRect(CExplorerTreeCtrl::FromItem(row))))
            targets.push_back(row);
    if (targets.empty())
        return std::nullopt;
    TreeItem target = targets[static_cast<size_t>(s.Draw(static_cast<int>(targets.size())))];
    static const std::pair<int, const char*> kPlaces[] = {{1, "upper edge"}, {4, "middle"}, {7, "lower edge"}};
    const auto& [eighths, place] = kPlaces[s.Draw(3)];
    const bool copy = s.Chance(20);
    const Qt::KeyboardModifiers keys = copy ? Qt::ControlModifier : Qt::NoModifier;
    const std::string what = "drag" + std::string(copy ? " with Ctrl" : "") + " of the explorer's row \""
                             + Text(tree.GetItemText(dragged)) + "\" onto the " + place + " of \""
                             + Text(tree.GetItemText(target)) + "\"";

    const QRect from = tree.visualItemRect(CExplorerTreeCtrl::FromItem(dragged));
    const QRect to = tree.visualItemRect(CExplorerTreeCtrl::FromItem(target));
    const QPoint start(from.left() + 20, from.center().y());
    const QPoint end(to.left() + 20, to.top() + to.height() * eighths / 8);
    QWidget* viewport = tree.viewport();
    tree.setFocus(Qt::MouseFocusReason);
    QTest::mousePress(viewport, Qt::LeftButton, keys, start);
    QTest::mouseMove(viewport, start + QPoint(QApplication::startDragDistance() + 2, 0));
    if (!s.explorer->IsDragging()) {
        QTest::mouseRelease(viewport, Qt::LeftButton, keys, start);
        s.Settle();
        return what + " (no drag began)";
    }
    QTest::mouseEvent(QTest::MouseMove, viewport, Qt::NoButton, keys, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, keys, end);
    s.Settle();
    return what;
}

// Another designer's explorer copies an element (with its children) of a
// print or an XML design; the user pastes it here with Ctrl+V, into a pane
// or the explorer, perhaps with an explorer row picked first.
inline std::optional<std::string> PasteFromOtherDesign(Sweep& s)
{
    const bool xml = s.Chance(50);
    OtherDesign* other = OtherDesignOf(s, xml);
    if (other == nullptr)
        return std::nullopt;
    std::vector<CFormElement*> elements;
    for (CObject* object : other->doc.GetElementList())
        elements.push_back(static_cast<CFormElement*>(object));
    if (elements.empty())
        return std::nullopt;
    CFormElement* copied = elements[static_cast<size_t>(s.Draw(static_cast<int>(elements.size())))];
    {
        CServerItem item(&other->doc, CServerItem::ExplFormat, {copied}, nullptr);
        item.SetWithChildren(TRUE);
        if (!item.CopyToClipboard())
            return std::nullopt;
    }
    std::string picked;
    if (s.Chance(50)) {
        const std::vector<TreeItem> rows = s.VisibleRows();
        TreeItem row = rows[static_cast<size_t>(s.Draw(static_cast<int>(rows.size())))];
        picked = ", with the explorer's row \"" + Text(s.explorer->GetTree()->GetItemText(row)) + "\" picked";
        s.BackToFrame();
        s.ClickRow(row);
    }
    auto [target, targetName] = s.DrawKeyTarget();
    s.FocusOn(target);
    s.Key(s.KeyboardWidget(), Qt::Key_V, Qt::ControlModifier);
    return std::string("\"") + Text(copied->GetDescription()) + "\" copied in another designer's "
           + (xml ? "XML" : "print") + " design" + picked + ", Ctrl+V in the " + targetName;
}

// ---------------------------------------------------------------- invariants

// Each container lists its children in the order the document holds them,
// and every element naming a container is on its list.
inline std::string ChildListsFollowDocumentOrder(Sweep& s)
{
    std::map<CFormElement*, std::vector<CFormElement*>> inDocument;
    const std::vector<CFormElement*> elements = s.ElementsInOrder();
    for (CFormElement* element : elements)
        if (CFormElement* parent = element->GetParent())
            inDocument[parent].push_back(element);
    for (CFormElement* element : elements) {
        const std::vector<CFormElement*> listed = ChildrenListed(element);
        const std::vector<CFormElement*>& wanted = inDocument[element];
        if (listed != wanted)
            return "\"" + Text(element->GetDescription()) + "\" lists its children as " + Names(listed)
                   + "; the document holds them as " + Names(wanted);
    }
    return {};
}

// The exported file as record lines: the operation code and the
// description of each, from the element records on.
struct ExportedRecord
{
    std::string opcode;
    std::string description;
};

inline std::vector<ExportedRecord> ExportedRecords(Sweep& s, std::string& fault)
{
    // An export names the document after its member and sets its header:
    // the document as it stands is saved and a copy of it exported, so that
    // the check leaves the user's document as it is.
    const QDir folder = QFileInfo(s.Path()).dir();
    const QString saved = folder.filePath(QStringLiteral("sweep-export.wvd"));
    const QString path = folder.filePath(QStringLiteral("sweep-check.jvx"));
    // Both rules that read the export ask after the same step.
    static QByteArray s_lastBytes;
    static std::vector<ExportedRecord> s_lastRecords;
    const QByteArray bytes = WvdBytes(*s.doc);
    if (bytes == s_lastBytes)
        return s_lastRecords;
    {
        QFile file(saved);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            fault = "cannot write " + Text(saved);
            return {};
        }
    }
    ScopedPromptAnswers quiet;
    {
        CDesignerDoc copy;
        if (!copy.OnOpenDocument(saved)) {
            fault = "the saved document does not open again: " + Text(quiet.Texts().join(u'|'));
            return {};
        }
        QString member = QStringLiteral("SWEEP");
        const BOOL exported = copy.ExportJVXFile(path, member, CJVXArchive::kLastEightBitVersion);
        copy.OnCloseDocument();
        if (!exported) {
            fault = "the export failed: " + Text(quiet.Texts().join(u'|'));
            return {};
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fault = "the export cannot be read";
        return {};
    }
    // Opcode: the 4 characters after 2 flags and the 4-digit sequence;
    // description: 50 characters from column 173, one byte each.
    std::vector<ExportedRecord> records;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.size() < 222 || line.startsWith('#'))
            continue;
        records.push_back(
            {line.mid(6, 4).trimmed().toStdString(), Text(QString::fromLatin1(line.mid(172, 50)).trimmed())});
    }
    s_lastBytes = bytes;
    s_lastRecords = records;
    return records;
}

// Kinds that write no record of their own: a Remark, an Address (its
// Output writes it), a Resource without its picture.
inline bool WritesOwnRecord(const CFormElement& element)
{
    switch (element.GetType()) {
    case FormElementType::Remark:
    case FormElementType::Address:
    case FormElementType::Resource:
        return false;
    default:
        return true;
    }
}

// Between a container's own record and its end, the records of its
// children come in the explorer's order: the descriptions of the element
// records, as the explorer shows them, read in the explorer's order. The
// records that end a container and Break Loop carry no description.
inline std::string ExportFollowsTheExplorer(Sweep& s)
{
    std::string fault;
    const std::vector<ExportedRecord> records = ExportedRecords(s, fault);
    if (!fault.empty())
        return fault;
    std::vector<std::string> written;
    for (const ExportedRecord& record : records)
        if (!record.description.empty())
            written.push_back(record.description);

    CExplorerTreeCtrl& tree = *s.explorer->GetTree();
    std::vector<std::string> shown;
    std::function<void(TreeItem)> walk = [&](TreeItem item) {
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
            CFormElement* element = tree.GetItemElement(item);
            if (element != nullptr && WritesOwnRecord(*element))
                shown.push_back(Text(element->GetDescription().left(50).trimmed()));
            walk(tree.GetChildItem(item));
        }
    };
    walk(tree.GetChildItem(tree.GetRootItem()));
    // Each shown description in turn, among the written ones in order.
    size_t at = 0;
    for (const std::string& description : shown) {
        if (description.empty())
            continue;
        while (at < written.size() && written[at] != description)
            ++at;
        if (at == written.size())
            return "the export does not write \"" + description + "\" where the explorer shows it";
        ++at;
    }
    return {};
}

// No Break Loop outside a loop: on no element, and in no export.
inline std::string NoBreakLoopOutsideALoop(Sweep& s)
{
    for (CFormElement* element : s.ElementsInOrder())
        if (auto* conditional = dynamic_cast<CFormConditionalElement*>(element);
            conditional != nullptr && !conditional->IsInLoop() && conditional->GetBreakLoop())
            return "\"" + Text(element->GetDescription()) + "\" breaks a loop it is not in";
    std::string fault;
    int loops = 0;
    for (const ExportedRecord& record : ExportedRecords(s, fault)) {
        if (record.opcode == "LOOP")
            ++loops;
        else if (record.opcode == "ENDL")
            --loops;
        else if (record.opcode == "BRKL" && loops <= 0)
            return "the export writes BRKL outside every loop";
    }
    return fault;
}

inline std::string NoXmlElementInAPrintDesign(Sweep& s)
{
    if (s.doc->IsXmlDocument())
        return {};
    for (CFormElement* element : s.ElementsInOrder())
        if (!s.doc->CanInsertElement(element->GetType()))
            return "the print design holds \"" + Text(element->GetDescription()) + "\" of kind "
                   + std::to_string(element->GetType()) + ", which its Insert menu does not offer";
    return {};
}
