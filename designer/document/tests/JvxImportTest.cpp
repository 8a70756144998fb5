// Reading a JVX file into a document: the header word's checks, version 1's
// old layout, the page size by version, the round trip of a whole document
// and the records that end the reading early.

#include "designer/document/Page.h"
#include "designer/document/ReadAheadFile.h"
#include "designer/document/jvx/JVXArchive.h"
#include "designer/elements/FormElement.h"
#include "designer/output/OutputDevice.h"
#include "designer/output/OutputDeviceManager.h"
#include "designer/resources/fonts/FontManager.h"
#include "platform/framework/Clock.h"
#include "tests/support/DrawnAboveContainer.h"
#include "tests/support/JvxDocumentFixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace jvx_import_test {

namespace {

// "#F " line of a font section that names no fonts: group, description,
// one blank, 1440/LPI, lines per page, 1440/CPI, 3, "*FINE", two blanks, 0.
std::string FontGroupLine(const char* group)
{
    std::string name(group);
    name.resize(8, ' ');
    return "#F " + name + std::string(50, ' ') + " " + "0240" + "066" + "0144" + "3" + "*FINE  " + "  " + "0000"
           + "\r\n";
}

size_t Find(const Bytes& bytes, const std::string& text, size_t from = 0)
{
    const auto it =
        std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), text.begin(), text.end());
    return it == bytes.end() ? std::string::npos : static_cast<size_t>(it - bytes.begin());
}

// 1-based line of an offset of an 8-bit file.
int LineOf(const Bytes& bytes, size_t offset)
{
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), 0x0A));
}

// What a file cut short inside the line gives.
QString CutFileMessage(const QString& path, int line)
{
    return QStringLiteral("Error reading file: %1.\nThe file ends inside line %2; nothing of it was imported.")
        .arg(path)
        .arg(line);
}

// What a file gives whose lines are whole up to its end but which ends
// before what it began is ended (a container without its end record); open
// names what was begun, after a colon.
QString UnendedFileMessage(const QString& path, int lastLine, const QString& open = {})
{
    return QStringLiteral("Error reading file: %1.\nThe file ends after line %2, before what was begun is ended%3; "
                          "nothing of it was imported.")
        .arg(path)
        .arg(lastLine)
        .arg(open);
}

std::string Joined(const std::vector<QString>& texts)
{
    return QStringList(texts.begin(), texts.end()).join(u'|').toStdString();
}

std::vector<CFormElement*> TopLevel(const CDesignerDoc& doc)
{
    std::vector<CFormElement*> elements;
    for (CObject* object : doc.GetElementList())
        if (auto* element = static_cast<CFormElement*>(object); !element->HasParent())
            elements.push_back(element);
    return elements;
}

class JvxImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(target.OnNewDocument());
    }

    QString PathOf(const char* name) const { return env.folder.filePath(QString::fromLatin1(name)); }

    // The test environment has no master font file, which its first reader
    // reports; that message is not the import's.
    std::vector<QString> Messages() const { return ImportMessages(env); }

    // The document exported at the version; its bytes.
    Bytes Export(CDesignerDoc& from, int version, const char* name)
    {
        QString member = QStringLiteral("INVOICE");
        const QString path = PathOf(name);
        EXPECT_TRUE(from.ExportJVXFile(path, member, version));
        return ReadFileBytes(path);
    }

    WvdTestEnvironment env;
    CDesignerDoc doc;
    CDesignerDoc target;
};

TEST_F(JvxImportTest, HeaderWordIsCheckedBeforeAnythingIsRead)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* message; // %1 the path, %2 the file name
    };
    const QString path = PathOf("head.jvx");
    const Case cases[] = {
        // "01r": version 1, whose header line the file then ends inside.
        {"fewer than six bytes", Ascii("JVX01"),
         "Error reading file: %1.\nThe file ends inside line 1; nothing of it was imported."},
        {"an 8-bit word of a host version", Ascii("JVX019"), "Error reading file: %1."},
        {"an 8-bit word of version 0", Ascii("JVX000"), "Error reading file: %1."},
        {"an 8-bit word without digits", Ascii("JVXabc"), "Error reading file: %1."},
        {"an 8-bit word of a negative version", Ascii("JVX-01"), "Error reading file: %1."},
        {"an EBCDIC word of an 8-bit version", Hex("D1 E5 E7 F0 F1 F8"), "Error reading file: %1."},
        {"an EBCDIC word above 255", Hex("D1 E5 E7 F2 F5 F6"), "Error reading file: %1."},
        {"an EBCDIC word that is no number", Hex("D1 E5 E7 C1 C2 C3"), "Error reading file: %1."},
        {"an EBCDIC word of a newer version", Hex("D1 E5 E7 F0 F2 F9"),
         "Cannot read document \"%2\".  Document was created by a newer version of KWVD Designer."},
        {"the newest a word can name", Hex("D1 E5 E7 F2 F5 F5"),
         "Cannot read document \"%2\".  Document was created by a newer version of KWVD Designer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.prompts->ClearRecorded();
        ASSERT_TRUE(WriteFileBytes(path, c.bytes + Ascii("rest of a file")));
        const int before = static_cast<int>(target.GetElementList().GetCount());
        EXPECT_FALSE(ImportInTransaction(target, path));
        EXPECT_EQ(Messages(), std::vector<QString>{QString::fromLatin1(c.message)
                                                       .replace(QStringLiteral("%1"), path)
                                                       .replace(QStringLiteral("%2"), QStringLiteral("head.jvx"))});
        EXPECT_EQ(static_cast<int>(target.GetElementList().GetCount()), before);
    }
}

TEST_F(JvxImportTest, MissingFileIsAnErrorReadingIt)
{
    const QString path = PathOf("nowhere.jvx");
    EXPECT_FALSE(ImportInTransaction(target, path));
    EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("Error reading file: %1.").arg(path)});
}

// A file without a header word is version 1 from its first byte: 57
// characters of old fields stand where later versions have fields 10 to 12.
TEST_F(JvxImportTest, VersionOneFieldsAreReadAroundTheOldOnes)
{
    const std::string line = std::string("OLDFORM   ") + "Old description" + std::string(35, ' ') // 1, 2
                             + "FIRST PAGE" + std::string(20, ' ')                                // 3
                             + "04" + "012" + "10" + "NE" + "Y" + "005"                           // 4 to 9
                             + std::string(57, 'x')                                               // old fields
                             + "OLDFONTS" + "z" + "OLDRES  " + "\r\n";                            // 13, one, 14
    ASSERT_EQ(line.size(), 177u + 2);
    const QString path = PathOf("v1.jvx");
    ASSERT_TRUE(WriteFileBytes(path, Ascii((line + FontGroupLine("OLDFONTS")).c_str())));
    target.LastPageToProcess().SetValue(77);
    target.GetOutputPage()->SetBorder(123);

    EXPECT_TRUE(ImportInTransaction(target, path));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(target.WvdName().GetValue(), QStringLiteral("OLDFORM"));
    EXPECT_EQ(target.Description().GetValue(), QStringLiteral("Old description"));
    EXPECT_EQ(target.FirstPageText().GetValue(), QStringLiteral("FIRST PAGE"));
    EXPECT_EQ(target.FirstPageTextLine().GetValue(), 4);
    EXPECT_EQ(target.FirstPageTextColumn().GetValue(), 12);
    EXPECT_EQ(target.FirstPageTextWidth().GetValue(), 10);
    EXPECT_EQ(target.FirstPageCompare().GetValue(), QStringLiteral("NE"));
    EXPECT_EQ(target.IgnoreFirstPage().GetValue(), QStringLiteral("Y"));
    EXPECT_EQ(target.FirstPageToProcess().GetValue(), 5);
    EXPECT_EQ(target.FontGroupName().GetValue(), QStringLiteral("OLDFONTS"));
    EXPECT_EQ(target.ResourceLibrary().GetValue(), QStringLiteral("OLDRES"));
    // What version 1 does not carry stays.
    EXPECT_EQ(target.LastPageToProcess().GetValue(), 77);
    EXPECT_EQ(target.GetOutputPage()->GetBorder(), 123);
}

TEST_F(JvxImportTest, PageSizeComesFromTheExportDeviceFromVersionEighteen)
{
    doc.GetOutputPage()->SetWidth(850);
    doc.GetOutputPage()->SetHeight(1100);
    doc.GetOutputPage()->RecalcGrid();
    struct Case
    {
        const char* name;
        int version;
        int width;
        int height;
    };
    const Case cases[] = {{"v18 takes the device's", 18, 850, 1100}, {"v17 keeps the page", 17, 827, 1169}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDesignerDoc fresh;
        ASSERT_TRUE(fresh.OnNewDocument());
        ASSERT_EQ(fresh.GetOutputPage()->GetWidth(), 827);
        Export(doc, c.version, "size.jvx");
        EXPECT_TRUE(ImportInTransaction(fresh, PathOf("size.jvx")));
        EXPECT_EQ(fresh.GetOutputPage()->GetWidth(), c.width);
        EXPECT_EQ(fresh.GetOutputPage()->GetHeight(), c.height);
    }
}

TEST_F(JvxImportTest, HeaderFieldsReachThePageAndTheDocument)
{
    const kwvd::FixedClock clock(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 7), Qt::UTC));
    doc.GetOutputPage()->SetOrientation(1);
    doc.GetOutputPage()->SetBorder(1234);
    doc.SetBuildId(9876);
    ASSERT_TRUE(doc.SetCodePageId(500));
    Export(doc, 28, "fields.jvx");

    ASSERT_EQ(target.GetOutputPage()->GetOrientation(), 0);
    EXPECT_TRUE(ImportInTransaction(target, PathOf("fields.jvx")));
    EXPECT_EQ(target.GetOutputPage()->GetOrientation(), 1);
    // 1234/1000 inch is 1777 twips, and back.
    EXPECT_EQ(target.GetOutputPage()->GetBorder(), 1234);
    EXPECT_EQ(target.GetCodePageId(), 500);
    EXPECT_EQ(target.GetSourcePage()->GetFontManager()->GetCodePageId(), 500);
    EXPECT_EQ(target.GetUploadTime().Format(), QStringLiteral("2023-12-31-23.59.58.007000"));
    EXPECT_EQ(target.GetUploadPath(), doc.GetUploadPath());
    EXPECT_EQ(target.WvdName().GetValue(), QStringLiteral("INVOICE"));
    // The file's Build ID (the export's new name counted once), counted once
    // more by the import's own transaction.
    EXPECT_EQ(doc.GetBuildId(), 9877u);
    EXPECT_EQ(target.GetBuildId(), 9878u);
}

// The user-text translator is made after field 0 has given the document its
// code page, and the file's folder is the current one while it is read.
TEST_F(JvxImportTest, TranslatorsFollowTheFileAndTheFolderIsTheFilesWhileReading)
{
    ASSERT_TRUE(doc.SetCodePageId(37));
    {
        TranslatorLog exportLog;
        TranslatorFactoryScope factory(exportLog);
        Export(doc, 19, "cp.jvx");
    }
    ASSERT_TRUE(target.SetCodePageId(500));
    const QString before = QDir::currentPath();
    TranslatorLog log;
    TranslatorFactoryScope factory(log);
    EXPECT_TRUE(ImportInTransaction(target, PathOf("cp.jvx")));
    EXPECT_EQ(log.modes, (std::vector<int>{3, 3}));
    EXPECT_EQ(log.ccsids, (std::vector<int>{285, 37}));
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(UserDataTranslator(), nullptr);
    for (const QString& folder : log.currentFolders)
        EXPECT_EQ(QFileInfo(folder).canonicalFilePath(), QFileInfo(env.folder.path()).canonicalFilePath());
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(JvxImportTest, ImportedElementsJoinTheDocument)
{
    const RichDocumentParts parts = BuildRichDocument(doc);
    Export(doc, 18, "tree.jvx");
    const size_t topLevelBefore = TopLevel(target).size();
    target.SetModifiedFlag(FALSE);

    EXPECT_TRUE(ImportInTransaction(target, PathOf("tree.jvx")));
    EXPECT_TRUE(target.IsModified());
    const std::vector<CFormElement*> topLevel = TopLevel(target);
    // The remark travels in no record; everything else at the top comes again.
    std::vector<int> expected;
    for (CFormElement* element : TopLevel(doc))
        if (element->GetType() != FormElementType::Remark)
            expected.push_back(element->GetType());
    std::vector<int> got;
    for (size_t i = topLevelBefore; i < topLevel.size(); ++i)
        got.push_back(topLevel[i]->GetType());
    EXPECT_EQ(got, expected);
    for (CObject* object : target.GetElementList()) {
        auto* element = static_cast<CFormElement*>(object);
        EXPECT_EQ(element->GetDocument(), &target);
        EXPECT_EQ(std::count(target.GetZOrderList().begin(), target.GetZOrderList().end(), object), 1);
    }
    // A container is read after its children; drawn in front, it hid them.
    EXPECT_EQ(ElementsDrawnUnderTheirContainer(target), "");
    (void)parts;
}

// Export, import into an empty document and export again give the same
// file, but for version 28's Build ID, which the import's transaction raised
// by one. The copy is given the same spooled-file pages, which the file does
// not carry. The exported document is closed before the import: its devices
// are not equal to those read back, and while it is open their names are in
// use.
TEST_F(JvxImportTest, WholeDocumentRoundTripsByteForByte)
{
    const kwvd::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(12, 0, 0), Qt::UTC));
    struct Case
    {
        const char* name;
        int version;
        bool translators;
        int border;           // 1/1000 inch, written in 1/1440
        size_t buildIdOffset; // 0: none written
        size_t bytesPerCharacter;
    };
    const Case cases[] = {
        {"v18", 18, false, 1234, 0, 1},
        {"v19 raw", 19, false, 1, 0, 2},
        {"v19 translated", 19, true, 999, 0, 1},
        {"v28 translated", 28, true, 2000, 6 + 5 + 129, 1},
        {"v28 raw", 28, false, 7, 6 + 2 * (5 + 129), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatorLog log;
        std::optional<TranslatorFactoryScope> factory;
        if (c.translators)
            factory.emplace(log);
        CDesignerDoc copy;
        ASSERT_TRUE(copy.OnNewDocument());
        copy.RemoveAllElements();
        Bytes first;
        DWORD buildId = 0;
        {
            CDesignerDoc source;
            ASSERT_TRUE(source.OnNewDocument());
            BuildRichDocument(source);
            source.GetOutputPage()->SetBorder(c.border);
            first = Export(source, c.version, "first.jvx");
            buildId = source.GetBuildId();
            CopySpooledPages(source, copy);
        }
        env.prompts->ClearRecorded();
        ASSERT_TRUE(ImportInTransaction(copy, PathOf("first.jvx")));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(copy.GetOutputPage()->GetBorder(), c.border);

        Bytes expected = first;
        if (c.buildIdOffset != 0) {
            const std::string digits = QStringLiteral("%1").arg(buildId + 1, 6, 10, QLatin1Char('0')).toStdString();
            ASSERT_GE(expected.size(), c.buildIdOffset + 6 * c.bytesPerCharacter);
            for (size_t i = 0; i < 6; ++i) {
                BYTE digit = static_cast<BYTE>(digits[i]);
                if (c.translators)
                    digit = static_cast<BYTE>(0xF0 + (digits[i] - '0')); // EBCDIC digits
                expected[c.buildIdOffset + i * c.bytesPerCharacter] = digit;
            }
        }
        const Bytes second = Export(copy, c.version, "second.jvx");
        EXPECT_TRUE(second == expected) << FirstDifference(expected, second);
    }
}

// A file many times the size of the block it is read through: every record
// comes back whole wherever the block's edges fall, and a cut in a late
// block still names its line and keeps nothing.
TEST_F(JvxImportTest, AFileOfManyReadBlocksReadsWholeAndACutInALateOneSaysItsLine)
{
    constexpr int kTexts = 3000;
    {
        CDocChangeGuard change(&doc);
        for (int i = 0; i < kTexts; ++i) {
            CFormElement* text = doc.CreateNewElement(FormElementType::Text, 0, kwvd::Rect(8, 16, 80, 48), nullptr);
            ASSERT_NE(text, nullptr);
            CFormElement::SetDescription(QStringLiteral("Text %1").arg(i), text);
        }
    }
    const Bytes whole = Export(doc, 28, "many.jvx");
    ASSERT_GT(whole.size(), 4 * size_t{CReadAheadFile::kBlockBytes});
    const auto descriptions = [](const CDesignerDoc& d) {
        std::vector<QString> texts;
        for (CFormElement* element : TopLevel(d))
            if (element->GetType() == FormElementType::Text)
                texts.push_back(element->GetDescription());
        return texts;
    };
    ASSERT_EQ(descriptions(doc).size(), size_t{kTexts});

    ASSERT_TRUE(ImportInTransaction(target, PathOf("many.jvx")));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(descriptions(target) == descriptions(doc));

    // Raw UTF-16 from byte 6 on: the line is one more than the line feeds
    // before the cut.
    const size_t cut = 6 + (whole.size() - whole.size() / 7) / 2 * 2;
    int line = 1;
    for (size_t at = 6; at + 1 < cut; at += 2)
        line += whole[at] == '\n' && whole[at + 1] == 0 ? 1 : 0;
    const QString path = PathOf("cut.jvx");
    ASSERT_TRUE(WriteFileBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut))));
    CDesignerDoc mine;
    ASSERT_TRUE(mine.OnNewDocument());
    const Bytes before = StoreDocument(mine);
    env.prompts->ClearRecorded();
    EXPECT_FALSE(ImportInTransaction(mine, path));
    EXPECT_EQ(Joined(Messages()), CutFileMessage(path, line).toStdString());
    const Bytes after = StoreDocument(mine);
    EXPECT_TRUE(after == before) << FirstDifference(before, after);
}

// Two open documents share the master device list. A file whose device has
// the name of one the first document holds, with other settings, must not
// free that document's device: the record is refused as in use.
TEST_F(JvxImportTest, ImportLeavesAnotherOpenDocumentsDevicesAlive)
{
    BuildRichDocument(doc);
    COutputDeviceManager* devices = doc.GetOutputDeviceManager();
    const int fax = devices->FindIndexByName(QStringLiteral("FAX1"));
    ASSERT_NE(fax, 0);
    ASSERT_FALSE(devices->GetDevice(fax)->IsInUse());
    const Bytes before = Export(doc, 18, "open.jvx");

    CDesignerDoc other;
    ASSERT_TRUE(other.OnNewDocument());
    other.GetOutputDeviceManager()->AddDeviceByName(QStringLiteral("FAX1"), QStringLiteral("*FAX"));
    ASSERT_EQ(other.GetOutputDeviceManager()->GetDevice(1), devices->GetDevice(fax)) << "one shared master device";
    Export(other, 18, "other.jvx");
    // The file's FAX1 is not equal to the master device: a record does not
    // bring every setting back as it was.
    env.prompts->ClearRecorded();
    ASSERT_TRUE(ImportInTransaction(target, PathOf("other.jvx")));
    EXPECT_EQ(Messages(),
              std::vector<QString>{QStringLiteral(
                  "An output device with the name FAX1 is already active.  Close all open WVD files and try again.")});
    EXPECT_EQ(devices->GetDevice(fax)->GetName(), QStringLiteral("FAX1"));
    EXPECT_EQ(COutputDeviceManager::FindMasterByName(QStringLiteral("FAX1")), devices->GetDevice(fax));

    const Bytes after = Export(doc, 18, "open.jvx");
    EXPECT_TRUE(after == before) << FirstDifference(before, after);
}

// The devices a document lists, slot by slot: a name, or "-" for an empty
// slot; the default device first.
std::vector<QString> DeviceSlots(CDesignerDoc& d)
{
    COutputDeviceManager* devices = d.GetOutputDeviceManager();
    std::vector<QString> names;
    for (int i = 0; i < devices->GetSlotCount(); ++i) {
        const COutputDevice* device = devices->GetDevice(i);
        names.push_back(device != nullptr ? device->GetName() : QStringLiteral("-"));
    }
    return names;
}

// A device let go leaves its slot empty; the file keeps the empty slots at
// the end too, so that it opens to the same list and saves the same bytes.
TEST_F(JvxImportTest, EmptyDeviceSlotsAtTheEndSurviveASaveAndReopen)
{
    BuildRichDocument(target);
    COutputDeviceManager* devices = target.GetOutputDeviceManager();
    const int printer = devices->FindIndexByName(QStringLiteral("PRT01"));
    ASSERT_EQ(printer, devices->GetSlotCount() - 1);
    devices->DetachDevice(devices->GetDevice(printer));
    const std::vector<QString> before = DeviceSlots(target);
    const Bytes stored = StoreDocument(target);

    CDesignerDoc again;
    ASSERT_TRUE(again.OnNewDocument());
    LoadDocument(again, stored);
    EXPECT_EQ(Joined(DeviceSlots(again)), Joined(before));
    const Bytes reStored = StoreDocument(again);
    EXPECT_TRUE(reStored == stored) << FirstDifference(stored, reStored);
}

// An import brings the other design's devices, its default one among them;
// once the document's own default output element is gone, the saved file
// opened again lists every device the document did.
TEST_F(JvxImportTest, DevicesAnImportBroughtStayWhenTheDefaultOutputGoes)
{
    BuildRichDocument(doc);
    Export(doc, 28, "other.jvx");
    struct Case
    {
        const char* name;
        bool reopenedFirst; // a document opened from its file, as the user has it
    };
    for (const Case c : {Case{"a document built here", false}, Case{"a document opened from its file", true}}) {
        SCOPED_TRACE(c.name);
        CDesignerDoc built;
        ASSERT_TRUE(built.OnNewDocument());
        BuildRichDocument(built);
        CDesignerDoc opened;
        ASSERT_TRUE(opened.OnNewDocument());
        if (c.reopenedFirst)
            LoadDocument(opened, StoreDocument(built));
        CDesignerDoc& mine = c.reopenedFirst ? opened : built;
        ASSERT_TRUE(ImportInTransaction(mine, PathOf("other.jvx")));
        // The document's own default Output element, the first one.
        CFormElement* output = nullptr;
        for (CObject* object : mine.GetElementList())
            if (auto* element = static_cast<CFormElement*>(object);
                output == nullptr && element->GetType() == FormElementType::Output)
                output = element;
        ASSERT_NE(output, nullptr);
        {
            CDocChangeGuard change(&mine);
            mine.DeleteElement(output, TRUE);
        }
        const std::vector<QString> before = DeviceSlots(mine);

        CDesignerDoc again;
        ASSERT_TRUE(again.OnNewDocument());
        LoadDocument(again, StoreDocument(mine));
        EXPECT_EQ(Joined(DeviceSlots(again)), Joined(before));
    }
}

// The header, the page's orientation and border, the code page and the
// upload record of a document, as a failed import must leave them.
struct HeaderState
{
    std::vector<QString> texts;
    std::vector<double> numbers;
    int orientation = 0;
    int border = 0;
    int ccsid = 0;
    int docType = 0;
    DWORD buildId = 0;
    QString uploadTime;
    QString uploadPath;

    explicit HeaderState(CDesignerDoc& d)
        : texts{d.WvdName().GetValue(),          d.Description().GetValue(),     d.FirstPageText().GetValue(),
                d.FirstPageCompare().GetValue(), d.IgnoreFirstPage().GetValue(), d.OrientationDigit().GetValue(),
                d.FontGroupName().GetValue(),    d.ResourceLibrary().GetValue(), d.DocTypeDigit().GetValue()},
          numbers{d.FirstPageTextLine().GetValue(),  d.FirstPageTextColumn().GetValue(),
                  d.FirstPageTextWidth().GetValue(), d.FirstPageToProcess().GetValue(),
                  d.LastPageToProcess().GetValue(),  d.NoPrintBorder().GetValue()},
          orientation(d.GetOutputPage()->GetOrientation()), border(d.GetOutputPage()->GetBorder()),
          ccsid(d.GetCodePageId()), docType(d.GetDocType()), buildId(d.GetBuildId()),
          uploadTime(d.GetUploadTime().Format()), uploadPath(d.GetUploadPath())
    {}
    friend bool operator==(const HeaderState&, const HeaderState&) = default;
};

// A file refused part way leaves the document's header as it was: nothing
// of the rejected file stays behind unmarked and without an undo step.
TEST_F(JvxImportTest, FailedImportLeavesTheDocumentsHeader)
{
    const kwvd::FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC));
    doc.Description().SetValue(QStringLiteral("From the file"));
    doc.FirstPageText().SetValue(QStringLiteral("PAGE"));
    doc.GetOutputPage()->SetOrientation(1);
    doc.GetOutputPage()->SetBorder(1234);
    doc.SetBuildId(4444);
    ASSERT_TRUE(doc.SetCodePageId(500));
    ASSERT_TRUE(doc.SetDocType(1));
    const Bytes whole = Export(doc, 28, "whole.jvx");
    // Raw UTF-16: two bytes a character after the six of the header word;
    // the line holds field 0 and ends in CR LF.
    const size_t headerEnd = 6 + 2 * (486 + 2);
    ASSERT_GT(whole.size(), headerEnd + 2 * 8);

    struct Case
    {
        const char* name;
        size_t keep;          // bytes of the file kept
        size_t breakFontMark; // 0, or the byte of "#F " replaced by 'X'
        int cutInLine;        // the file ends inside this line; 0: it is refused for another cause
    };
    const Case cases[] = {
        {"ends inside the header line", 6 + 2 * 100, 0, 1},
        {"ends right after the header line", headerEnd, 0, 0},
        {"ends inside the font group line", headerEnd + 2 * 8, 0, 2},
        {"font section without its group line", whole.size(), headerEnd + 2 * 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
        if (c.breakFontMark != 0) {
            ASSERT_EQ(file[c.breakFontMark], ' ');
            file[c.breakFontMark] = 'X';
        }
        const QString path = PathOf("broken.jvx");
        ASSERT_TRUE(WriteFileBytes(path, file));

        CDesignerDoc mine;
        ASSERT_TRUE(mine.OnNewDocument());
        mine.Description().SetValue(QStringLiteral("Mine"));
        ASSERT_TRUE(mine.SetCodePageId(37));
        const HeaderState before(mine);
        const Bytes stored = StoreDocument(mine);
        const auto undoSteps = mine.GetUndoList().GetCount();
        const BOOL modified = mine.IsModified();
        env.prompts->ClearRecorded();
        EXPECT_FALSE(ImportInTransaction(mine, path));
        EXPECT_EQ(Joined(Messages()), (c.cutInLine != 0 ? CutFileMessage(path, c.cutInLine)
                                                        : QStringLiteral("Error reading file: %1.").arg(path))
                                          .toStdString());
        EXPECT_TRUE(HeaderState(mine) == before);
        const Bytes after = StoreDocument(mine);
        EXPECT_TRUE(after == stored) << FirstDifference(stored, after);
        EXPECT_EQ(mine.GetUndoList().GetCount(), undoSteps);
        EXPECT_EQ(mine.IsModified(), modified);
        EXPECT_EQ(mine.Description().GetValue(), QStringLiteral("Mine"));
        EXPECT_EQ(mine.GetCodePageId(), 37);
    }
}

// Line starts of an 8-bit file, each with the line's first characters.
std::vector<std::pair<size_t, std::string>> Lines(const Bytes& bytes)
{
    std::vector<std::pair<size_t, std::string>> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = Find(bytes, "\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.emplace_back(start, std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(std::min(end, start + 3))));
        start = end + 2;
    }
    return lines;
}

std::vector<const CObject*> MasterFonts()
{
    std::vector<const CObject*> fonts;
    if (const CObList* list = CFontManager::GetMasterFontList())
        fonts.assign(list->begin(), list->end());
    return fonts;
}

// A replaced device put back may stand elsewhere in the list: the same
// devices count, not their order.
std::vector<const CObject*> MasterDevices()
{
    std::vector<const CObject*> devices;
    if (const CObList* list = COutputDeviceManager::GetMasterList())
        devices.assign(list->begin(), list->end());
    std::sort(devices.begin(), devices.end());
    return devices;
}

// A file refused in a later section, after the sections before it were read
// into the document, changes nothing: not the fonts, devices, barcodes,
// resources, page or header read so far, not the elements, not the modified
// flag; it leaves no undo step, and a font it added to the master list (the
// user said yes) goes again.
TEST_F(JvxImportTest, ImportRefusedInALaterSectionChangesNothing)
{
    // Closed before the import, so its devices are in no open document.
    Bytes whole;
    {
        CDesignerDoc source;
        ASSERT_TRUE(source.OnNewDocument());
        BuildRichDocument(source);
        {
            CDocChangeGuard change(&source);
            source.GetOutputPage()->SetCharsPerInch(15);
        }
        whole = Export(source, 18, "rich.jvx");
    }
    // The header line, the font section, the devices; then the records.
    std::vector<size_t> deviceLines;
    size_t sectionsEnd = 0;
    for (const auto& [start, head] : Lines(whole)) {
        if (start == 0)
            continue;
        if (head[0] == '*') {
            deviceLines.push_back(start);
        } else if (head.rfind("#F", 0) != 0 && head.rfind("#C", 0) != 0 && head.rfind("#R", 0) != 0) {
            sectionsEnd = start;
            break;
        }
    }
    ASSERT_GE(deviceLines.size(), 2u);
    ASSERT_GT(sectionsEnd, deviceLines.back());
    // The font record of the font of FGID 2: an FGID no master font has
    // makes it one the master list lacks.
    size_t fgid = std::string::npos;
    for (const auto& [start, head] : Lines(whole))
        if (head.rfind("#F", 0) == 0 && head != "#F " && Find(whole, "00002", start) == start + 3)
            fgid = start + 3;
    ASSERT_NE(fgid, std::string::npos);

    auto head = [&](size_t bytes) { return Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(bytes)); };
    struct Case
    {
        const char* name;
        Bytes file;
        bool unknownFont; // the file's font of FGID 2 is one the master list lacks
    };
    const Case cases[] = {
        {"a device record cut short after the fonts and one device", head(deviceLines[1] + 12), false},
        {"a barcode record cut short after the devices", head(sectionsEnd) + Ascii("#CABAR"), false},
        {"a resource section cut short after the devices", head(sectionsEnd) + Ascii("#R RESLIB"), false},
        {"a font new to the master list, then a device record cut short", head(deviceLines[1] + 12), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.file;
        if (c.unknownFont)
            std::copy_n("00777", 5, file.begin() + static_cast<std::ptrdiff_t>(fgid));
        const QString path = PathOf("refused.jvx");
        ASSERT_TRUE(WriteFileBytes(path, file));

        CDesignerDoc mine;
        ASSERT_TRUE(mine.OnNewDocument());
        {
            CDocChangeGuard change(&mine);
            mine.Description().SetValue(QStringLiteral("Mine"));
            mine.GetOutputDeviceManager()->AddDeviceByName(QStringLiteral("MYPRT"), QStringLiteral("*SCS"));
            ASSERT_NE(mine.CreateNewElement(FormElementType::Text, 0, kwvd::Rect(8, 16, 80, 48), nullptr), nullptr);
            mine.SetModifiedFlag(TRUE);
        }
        const Bytes before = StoreDocument(mine);
        const HeaderState header(mine);
        const auto undoSteps = mine.GetUndoList().GetCount();
        const QString title = mine.GetTitle();
        const std::vector<const CObject*> fonts = MasterFonts();
        const std::vector<const CObject*> devices = MasterDevices();

        env.prompts->ClearRecorded();
        if (c.unknownFont)
            env.prompts->AnswerMessageBox(IDYES);
        EXPECT_FALSE(ImportInTransaction(mine, path));
        const std::vector<QString> texts = Messages();
        std::string all;
        for (const QString& text : texts)
            all += text.toStdString() + "\n";
        ASSERT_EQ(texts.size(), c.unknownFont ? 2u : 1u) << all;
        if (c.unknownFont) {
            EXPECT_TRUE(texts.front().contains(QStringLiteral("was not found. Would you like to add it")))
                << texts.front().toStdString();
        }
        // Every file here ends inside its last line.
        EXPECT_EQ(texts.back(), CutFileMessage(path, LineOf(file, file.size())));
        EXPECT_EQ(env.prompts->PendingAnswers(), 0);

        const Bytes after = StoreDocument(mine);
        EXPECT_TRUE(after == before) << FirstDifference(before, after);
        EXPECT_TRUE(HeaderState(mine) == header);
        EXPECT_EQ(mine.GetOutputPage()->GetCharsPerInch(), CPage::kDefaultCharsPerInch);
        EXPECT_EQ(mine.GetOutputDeviceManager()->FindIndexByName(QStringLiteral("FAX1")), 0);
        EXPECT_NE(mine.GetOutputDeviceManager()->FindIndexByName(QStringLiteral("MYPRT")), 0);
        EXPECT_EQ(mine.GetUndoList().GetCount(), undoSteps);
        EXPECT_TRUE(mine.IsModified());
        EXPECT_EQ(mine.GetTitle(), title);
        EXPECT_EQ(MasterFonts(), fonts);
        EXPECT_EQ(MasterDevices(), devices);
    }
}

class JvxImportStopTest : public JvxImportTest
{
protected:
    // Two text elements at the top level, exported at version 18.
    Bytes TwoTexts()
    {
        const kwvd::Rect box(8, 16, 80, 48);
        CDocChangeGuard change(&doc);
        EXPECT_NE(doc.CreateNewElement(FormElementType::Text, 0, box, nullptr), nullptr);
        EXPECT_NE(doc.CreateNewElement(FormElementType::Text, 0, box, nullptr), nullptr);
        return Export(doc, 18, "two.jvx");
    }
    int TextsIn(const CDesignerDoc& d) const
    {
        int n = 0;
        for (CFormElement* element : TopLevel(d))
            n += element->GetType() == FormElementType::Text ? 1 : 0;
        return n;
    }
};

// A record that cannot stand where it is read (an opcode unknown here, an
// end of what was not begun) refuses the whole file: nothing of it stays,
// and the box names the line and what stood there.
TEST_F(JvxImportStopTest, RecordThatCannotStandThereRefusesTheFileAndSaysWhere)
{
    const Bytes file = TwoTexts();
    const size_t firstText = Find(file, "MOVE");
    const size_t secondText = Find(file, "MOVE", firstText + 1);
    ASSERT_NE(secondText, std::string::npos);
    const size_t secondLine = Find(file, "\r\n", firstText) + 2; // start of the second record
    struct Case
    {
        const char* opcode;
        const char* reason;
    };
    const Case cases[] = {
        {"XXXX", "its record type (XXXX) is not one this program reads."},
        {"ENDI", "its ENDI record ends or breaks what was not begun there."},
        {"BRKL", "its BRKL record ends or breaks what was not begun there."},
        {"    ", "the line names no record type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        Bytes damaged = file;
        std::copy_n(c.opcode, 4, damaged.begin() + static_cast<std::ptrdiff_t>(secondText));
        const QString path = PathOf("damaged.jvx");
        ASSERT_TRUE(WriteFileBytes(path, damaged));
        const Bytes before = StoreDocument(target);
        env.prompts->ClearRecorded();
        EXPECT_FALSE(ImportInTransaction(target, path));
        EXPECT_EQ(TextsIn(target), 0);
        EXPECT_EQ(Joined(Messages()),
                  QStringLiteral("Error reading file: %1.\nThe record on line %2 could not be read: %3\nNothing of the "
                                 "file was imported.")
                      .arg(path)
                      .arg(LineOf(file, secondLine))
                      .arg(QLatin1String(c.reason))
                      .toStdString());
        const Bytes after = StoreDocument(target);
        EXPECT_TRUE(after == before) << FirstDifference(before, after);
    }
}

// A record line that cannot be read fails the import, so that the user is
// offered the file chooser again: nothing of the file stays, and the box
// names the line.
TEST_F(JvxImportStopTest, UnreadableLineRefusesTheFileAndNamesTheLine)
{
    Bytes file = TwoTexts();
    const size_t firstText = Find(file, "MOVE");
    const size_t secondText = Find(file, "MOVE", firstText + 1);
    ASSERT_NE(secondText, std::string::npos);
    const size_t secondLine = Find(file, "\r\n", firstText) + 2;
    // One character too many before the line end.
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(Find(file, "\r\n", secondText)), 'Q');
    const QString path = PathOf("damaged.jvx");
    ASSERT_TRUE(WriteFileBytes(path, file));
    const Bytes before = StoreDocument(target);

    EXPECT_FALSE(ImportInTransaction(target, path));
    const std::vector<QString> texts = Messages();
    ASSERT_EQ(texts.size(), 1u) << Joined(texts);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error reading file: %1.\nThe record on line %2 could not be read: ")
                                        .arg(path)
                                        .arg(LineOf(file, secondLine))))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\nNothing of the file was imported."))) << texts[0].toStdString();
    EXPECT_EQ(TextsIn(target), 0);
    const Bytes after = StoreDocument(target);
    EXPECT_TRUE(after == before) << FirstDifference(before, after);
}

// An import follows the document's type as Insert and Paste do: the file's
// own type is passed over, the kinds the document does not take stay out
// with their children, and the user is told how many.
TEST_F(JvxImportTest, ImportBringsOnlyTheKindsTheDocumentsTypeTakes)
{
    using T = FormElementType;
    struct Branch
    {
        int kind;
        int child; // 0: none
    };
    struct Case
    {
        const char* name;
        bool fromXml;
        bool intoXml;
        std::vector<Branch> exported;
        // The kinds read into the document, each branch's in order.
        std::vector<int> imported;
        int refused;
    };
    const Case cases[] = {
        {"print kinds into an XML design",
         false,
         true,
         {{T::Text, 0}, {T::Conditional, T::Text}, {T::Eraser, 0}, {T::Variable, 0}},
         {T::Conditional, T::Variable},
         3},
        {"XML kinds into a print design",
         true,
         false,
         {{T::XmlElement, T::XmlComment}, {T::Conditional, T::XmlComment}, {T::Loop, T::Variable}},
         {T::Conditional, T::Loop, T::Variable},
         3},
        {"print kinds into a print design",
         false,
         false,
         {{T::Text, 0}, {T::Loop, T::Text}},
         {T::Text, T::Loop, T::Text},
         0},
        {"XML kinds into an XML design",
         true,
         true,
         {{T::XmlElement, T::XmlComment}},
         {T::XmlElement, T::XmlComment},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("kinds.jvx");
        {
            CDesignerDoc from;
            ASSERT_TRUE(from.OnNewDocument());
            from.SetDocType(c.fromXml ? 1 : 0);
            {
                CDocChangeGuard change(&from);
                const kwvd::Rect box(8, 16, 80, 48);
                for (const Branch& branch : c.exported) {
                    CFormElement* element = from.CreateNewElement(branch.kind, 0, box, nullptr);
                    ASSERT_NE(element, nullptr);
                    NameIfXml(element);
                    if (branch.child != 0) {
                        CFormElement* child = from.CreateNewElement(branch.child, 0, box, element);
                        ASSERT_NE(child, nullptr);
                        NameIfXml(child);
                    }
                }
            }
            Export(from, 18, "kinds.jvx");
        }
        CDesignerDoc into;
        ASSERT_TRUE(into.OnNewDocument());
        into.SetDocType(c.intoXml ? 1 : 0);
        into.RemoveAllElements();
        env.prompts->ClearRecorded();
        EXPECT_TRUE(ImportInTransaction(into, path));
        EXPECT_EQ(into.IsXmlDocument(), c.intoXml ? TRUE : FALSE) << "the document keeps its type";
        std::vector<int> kinds;
        for (CFormElement* element : TopLevel(into)) {
            kinds.push_back(element->GetType());
            ChildPosition position = element->GetFirstChildPosition();
            while (!position.IsNull())
                if (CFormElement* child = element->GetNextChild(position))
                    kinds.push_back(child->GetType());
        }
        // The output element a document always has is not the file's.
        std::erase(kinds, static_cast<int>(T::Output));
        EXPECT_EQ(kinds, c.imported);
        for (CObject* object : into.GetElementList())
            EXPECT_TRUE(into.CanInsertElement(static_cast<CFormElement*>(object)->GetType()));
        if (c.refused == 0) {
            EXPECT_EQ(Joined(Messages()), "");
        } else {
            EXPECT_EQ(Joined(Messages()),
                      QStringLiteral("The JVX file %1 was imported without %2 of its elements: %3 does not hold "
                                     "their kinds.")
                          .arg(path)
                          .arg(c.refused)
                          .arg(c.intoXml ? QStringLiteral("an XML design") : QStringLiteral("a print design"))
                          .toStdString());
        }
        into.OnCloseDocument();
    }
}

// An 8-bit file that ends inside its last record was cut: the record before
// it is not kept either.
TEST_F(JvxImportStopTest, EndOfFileInsideTheLastRecordRefusesTheFile)
{
    Bytes file = TwoTexts();
    const size_t secondText = Find(file, "MOVE", Find(file, "MOVE") + 1);
    file.resize(secondText + 20);
    const QString path = PathOf("cut.jvx");
    ASSERT_TRUE(WriteFileBytes(path, file));
    EXPECT_FALSE(ImportInTransaction(target, path));
    EXPECT_EQ(Joined(Messages()), CutFileMessage(path, LineOf(file, file.size())).toStdString());
    EXPECT_EQ(TextsIn(target), 0);
}

TEST_F(JvxImportStopTest, BrokenSectionFailsTheImport)
{
    Bytes file = TwoTexts();
    const size_t fonts = Find(file, "#F ");
    ASSERT_NE(fonts, std::string::npos);
    file[fonts + 2] = 'X';
    const QString path = PathOf("nofonts.jvx");
    ASSERT_TRUE(WriteFileBytes(path, file));
    EXPECT_FALSE(ImportInTransaction(target, path));
    EXPECT_EQ(Messages(), std::vector<QString>{QStringLiteral("Error reading file: %1.").arg(path)});
    EXPECT_EQ(TextsIn(target), 0);
    EXPECT_EQ(target.m_currentSourceLine, 0);
    EXPECT_EQ(target.m_currentDestLine, 0);
}

// A file of every element kind cut short, as a copy broken off part way
// leaves it: each cut either still holds the whole file (only its last line
// end is missing) or is refused with one message that names the file and the
// line where it ends, the document left exactly as it was. Raw UTF-16 from
// byte 6 on.
class JvxCutFileTest : public JvxImportTest
{
protected:
    static Bytes Whole()
    {
        return ReadFileBytes(QStringLiteral(KWVD_TEST_DATA_DIR "/damaged/jvx-whole-every-kind-v28.jvx"));
    }
    // The byte offsets at which each line of the raw text starts.
    static std::vector<size_t> LineStarts(const Bytes& file)
    {
        std::vector<size_t> starts{6};
        for (size_t at = 6; at + 4 <= file.size(); at += 2)
            if (file[at] == '\r' && file[at + 1] == 0 && file[at + 2] == '\n' && file[at + 3] == 0)
                starts.push_back(at + 4);
        return starts;
    }
    static int LineAtByte(const std::vector<size_t>& starts, size_t offset)
    {
        return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
    }
    // What a print design says of the file's XML elements.
    static QString ImportedWithout(const QString& path)
    {
        return QStringLiteral("The JVX file %1 was imported without 4 of its elements: a print design does not hold "
                              "their kinds.")
            .arg(path);
    }
    static QString Opcode(const Bytes& file, size_t lineStart)
    {
        QString opcode;
        for (size_t i = 6; i < 10; ++i)
            opcode += QChar(file[lineStart + 2 * i]);
        return opcode.trimmed();
    }
};

TEST_F(JvxCutFileTest, EveryCutReadsWholeOrIsRefused)
{
    const Bytes whole = Whole();
    ASSERT_GT(whole.size(), 40000u);
    const std::vector<size_t> starts = LineStarts(whole);
    ASSERT_EQ(starts.size(), 28u) << "27 lines and the end";

    std::vector<int> wholeTypes;
    {
        CDesignerDoc reference;
        ASSERT_TRUE(reference.OnNewDocument());
        const QString path = PathOf("whole.jvx");
        ASSERT_TRUE(WriteFileBytes(path, whole));
        ASSERT_TRUE(ImportInTransaction(reference, path));
        wholeTypes = TypesOf(reference.GetElementList());
        // The file holds the kinds of both types of design; a print design
        // takes its own and is told of the others.
        EXPECT_GE(wholeTypes.size(), 14u);
        EXPECT_EQ(Joined(Messages()), ImportedWithout(path).toStdString());
    }

    struct Case
    {
        std::string name;
        size_t keep; // bytes of the file kept
        bool whole;
        QString open; // what a cut between lines leaves open
    };
    std::vector<Case> cases;
    for (int tenth = 1; tenth <= 9; ++tenth)
        cases.push_back({"at tenth " + std::to_string(tenth), whole.size() * tenth / 10, false, {}});
    // Element records run from line 7 to line 27; one cut in the middle of
    // the first line of each kind, its start left on an even byte.
    std::vector<QString> kinds;
    for (size_t line = 6; line + 1 < starts.size(); ++line) {
        const QString opcode = Opcode(whole, starts[line]);
        if (std::find(kinds.begin(), kinds.end(), opcode) != kinds.end())
            continue;
        kinds.push_back(opcode);
        const size_t middle = starts[line] + (starts[line + 1] - starts[line]) / 4 * 2;
        cases.push_back({"inside a " + opcode.toStdString() + " record", middle, false, {}});
    }
    EXPECT_EQ(kinds.size(), 16u);
    cases.push_back({"inside the header line", 6 + 2 * 300, false, {}});
    cases.push_back({"inside the font group line", starts[1] + 2 * 40, false, {}});
    cases.push_back({"inside a font line", starts[2] + 2 * 90, false, {}});
    cases.push_back({"inside a device line", starts[3] + 2 * 2000, false, {}});
    cases.push_back({"inside the barcode line", starts[5] + 2 * 60, false, {}});
    cases.push_back({"in the middle of a character", starts[8] + 2 * 100 + 1, false, {}});
    cases.push_back({"inside a record's last field", starts[9] - 4 - 2, false, {}});
    // Line 19 is the Loop's child, line 20 its end record.
    ASSERT_EQ(Opcode(whole, starts[17]), QStringLiteral("LOOP"));
    ASSERT_EQ(Opcode(whole, starts[19]), QStringLiteral("ENDL"));
    cases.push_back({"before a Loop's end record", starts[19], false,
                     QStringLiteral(": the Loop begun on line 18 is "
                                    "not ended")});
    cases.push_back({"without the last line end", whole.size() - 4, true, {}});
    cases.push_back({"between the last CR and LF", whole.size() - 2, true, {}});
    cases.push_back({"whole", whole.size(), true, {}});

    const QString path = PathOf("cut.jvx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep))));
        CDesignerDoc mine;
        ASSERT_TRUE(mine.OnNewDocument());
        mine.Description().SetValue(QStringLiteral("Mine"));
        const Bytes stored = StoreDocument(mine);
        const BOOL modified = mine.IsModified();
        const std::vector<int> types = TypesOf(mine.GetElementList());
        env.prompts->ClearRecorded();

        const BOOL imported = ImportInTransaction(mine, path);
        if (c.whole) {
            EXPECT_TRUE(imported);
            EXPECT_EQ(Joined(Messages()), ImportedWithout(path).toStdString());
            EXPECT_EQ(TypesOf(mine.GetElementList()), wholeTypes);
            continue;
        }
        EXPECT_FALSE(imported);
        // The line of the first byte missing; a file cut between lines ends
        // after the one before.
        const int line = LineAtByte(starts, c.keep);
        const bool betweenLines = std::find(starts.begin(), starts.end(), c.keep) != starts.end();
        EXPECT_EQ(
            Joined(Messages()),
            (betweenLines ? UnendedFileMessage(path, line - 1, c.open) : CutFileMessage(path, line)).toStdString());
        const Bytes after = StoreDocument(mine);
        EXPECT_TRUE(after == stored) << FirstDifference(stored, after);
        EXPECT_EQ(mine.IsModified(), modified);
        EXPECT_EQ(TypesOf(mine.GetElementList()), types);
    }
}

// One line of the file cut short, the rest unchanged, as an editor or a
// transfer that drops a line's tail leaves it: for the first record of every
// kind the file holds, cut at every boundary between its fields, the file is
// refused at that line and the document stays as it was.
TEST_F(JvxCutFileTest, ALineCutShortMidFileIsRefusedAtItsLine)
{
    const Bytes whole = Whole();
    const std::vector<size_t> starts = LineStarts(whole);
    ASSERT_EQ(starts.size(), 28u);
    // The record's fields at version 28, in the order of the line.
    const int widths[] = {1,  1, 4, 4, 1, 3, 3, 3, 1, 3, 4, 3, 4,  3,   2, 132,
                          50, 3, 1, 1, 1, 1, 1, 1, 1, 6, 6, 1, 10, 256, 1, 1};
    std::vector<int> boundaries{0};
    for (int width : widths)
        boundaries.push_back(boundaries.back() + width);
    ASSERT_EQ(boundaries.back(), 513);
    boundaries.pop_back();

    CDesignerDoc mine;
    ASSERT_TRUE(mine.OnNewDocument());
    mine.Description().SetValue(QStringLiteral("Mine"));
    const Bytes stored = StoreDocument(mine);
    const std::vector<int> types = TypesOf(mine.GetElementList());
    const QString path = PathOf("short.jvx");
    std::vector<QString> kinds;
    for (size_t line = 6; line + 1 < starts.size(); ++line) {
        const QString opcode = Opcode(whole, starts[line]);
        if (std::find(kinds.begin(), kinds.end(), opcode) != kinds.end())
            continue;
        kinds.push_back(opcode);
        ASSERT_EQ(starts[line + 1] - starts[line], 2u * (513 + 2)) << opcode.toStdString();
        for (int kept : boundaries) {
            SCOPED_TRACE(opcode.toStdString() + " on line " + std::to_string(line + 1) + " cut to "
                         + std::to_string(kept) + " characters");
            Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(starts[line] + 2 * kept));
            file.insert(file.end(), whole.begin() + static_cast<std::ptrdiff_t>(starts[line + 1] - 4), whole.end());
            ASSERT_TRUE(WriteFileBytes(path, file));
            env.prompts->ClearRecorded();
            EXPECT_FALSE(ImportInTransaction(mine, path));
            EXPECT_EQ(Joined(Messages()),
                      QStringLiteral("Error reading file: %1.\nThe record on line %2 could not be read: the line ends "
                                     "after %3 of the 513 characters of its record; it was cut short.\nNothing of "
                                     "the file was imported.")
                          .arg(path)
                          .arg(line + 1)
                          .arg(kept)
                          .toStdString());
            EXPECT_EQ(TypesOf(mine.GetElementList()), types);
            if (HasFailure())
                break;
        }
    }
    EXPECT_EQ(kinds.size(), 16u);
    const Bytes after = StoreDocument(mine);
    EXPECT_TRUE(after == stored) << FirstDifference(stored, after);
}

// A file whose lines are whole but which ends before a container's end
// record says which containers were left open, where each began, the
// innermost first, in every text form of the file.
TEST_F(JvxImportTest, AFileEndingInsideContainersNamesThem)
{
    using T = FormElementType;
    struct Case
    {
        const char* name;
        int version;
        bool xml;
        int outer;
        int inner;
    };
    const Case cases[] = {
        {"a Conditional in a Loop", 28, false, T::Loop, T::Conditional},
        {"a Conditional in a Loop, 8-bit", 18, false, T::Loop, T::Conditional},
        {"an XML element in an XML element", 28, true, T::XmlElement, T::XmlElement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDesignerDoc from;
        ASSERT_TRUE(from.OnNewDocument());
        from.SetDocType(c.xml ? 1 : 0);
        {
            CDocChangeGuard change(&from);
            const kwvd::Rect box(8, 16, 80, 48);
            CFormElement* outer = from.CreateNewElement(c.outer, 0, box, nullptr);
            ASSERT_NE(outer, nullptr);
            NameIfXml(outer);
            CFormElement::SetDescription(QStringLiteral("Has a total"), outer);
            CFormElement* inner = from.CreateNewElement(c.inner, 0, box, outer);
            ASSERT_NE(inner, nullptr);
            NameIfXml(inner);
            CFormElement::SetDescription(QStringLiteral("Item line"), inner);
            ASSERT_NE(from.CreateNewElement(c.xml ? T::XmlComment : T::Variable, 0, box, inner), nullptr);
        }
        const Bytes whole = Export(from, c.version, "nested.jvx");
        // The lines of the file: the header, fonts, devices, then the
        // outer's line, the inner's, the child, the inner's end, the outer's
        // end and the output device.
        const int bytesPerCharacter = c.version >= 19 ? 2 : 1;
        std::vector<size_t> starts{6};
        for (size_t at = 6; at + bytesPerCharacter <= whole.size(); at += bytesPerCharacter)
            if (whole[at] == '\n' && (bytesPerCharacter == 1 || whole[at + 1] == 0))
                starts.push_back(at + bytesPerCharacter);
        ASSERT_GE(starts.size(), 7u);
        const int lines = static_cast<int>(starts.size()) - 1;
        const int outerLine = lines - 5;
        const int innerLine = lines - 4;
        const QString outerKind = FormElementType::DisplayName(c.outer);
        const QString innerKind = FormElementType::DisplayName(c.inner);
        struct Cut
        {
            int keptLines;
            QString open;
        };
        const Cut cuts[] = {
            {lines - 3,
             QStringLiteral(": the %1 \"Item line\" begun on line %2, inside the %3 \"Has a total\" begun on line %4, "
                            "is not ended")
                 .arg(innerKind)
                 .arg(innerLine)
                 .arg(outerKind)
                 .arg(outerLine)},
            {lines - 2,
             QStringLiteral(": the %1 \"Has a total\" begun on line %2 is not ended").arg(outerKind).arg(outerLine)},
        };
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(cut.keptLines);
            const QString path = PathOf("unended.jvx");
            ASSERT_TRUE(WriteFileBytes(
                path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(starts[cut.keptLines]))));
            CDesignerDoc mine;
            ASSERT_TRUE(mine.OnNewDocument());
            mine.SetDocType(c.xml ? 1 : 0);
            const std::vector<int> types = TypesOf(mine.GetElementList());
            env.prompts->ClearRecorded();
            EXPECT_FALSE(ImportInTransaction(mine, path));
            EXPECT_EQ(Joined(Messages()), UnendedFileMessage(path, cut.keptLines, cut.open).toStdString());
            EXPECT_EQ(TypesOf(mine.GetElementList()), types);
        }
    }
}

// The file of the report: cut in the middle of its line 10, it once gave 3
// of its 17 elements and no word.
TEST_F(JvxCutFileTest, FileCutInsideLineTenIsRefused)
{
    const QString path = QStringLiteral(KWVD_TEST_DATA_DIR "/damaged/jvx-cut-mid-record.jvx");
    const std::vector<int> types = TypesOf(target.GetElementList());
    EXPECT_FALSE(ImportInTransaction(target, path));
    EXPECT_EQ(Joined(Messages()), CutFileMessage(path, 10).toStdString());
    EXPECT_EQ(TypesOf(target.GetElementList()), types);
}

} // namespace

} // namespace jvx_import_test
