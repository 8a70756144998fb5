// Importing a spooled file through the entry points, with the select dialog
// driven as a user would: pages, identity, code page, the failures that
// import nothing, the raw save and the release of the pages.

#include "EntryPointDeclarations.h"
#include "ImportTestFixture.h"

#include "hostaccess/CallFrame.h"
#include "hostaccess/import/SpooledFileImport.h"
#include "platform/clientaccess/Faults.h"
#include "platform/framework/Collections.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/RowNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

using Dialog = CSelSpooledFileDialog;
using Pages = std::vector<std::vector<QString>>;

Pages ToPages(const SpooledPageList* list)
{
    Pages pages;
    if (list != nullptr)
        for (CObject* object : *list) {
            auto* page = static_cast<CStringArray*>(object);
            pages.emplace_back(page->begin(), page->end());
        }
    return pages;
}

class SpooledFileImportTest : public ImportTest
{
protected:
    ~SpooledFileImportTest() override { DestroySpooledFileList(&m_pages); }

    // The select dialog, once up and active, answered by the steps (the
    // boxes and choosers stay with the scripted prompts); a dialog the steps
    // leave open fails the test.
    void WhenDialogShows(std::function<void(CSelSpooledFileDialogView&)> steps)
    {
        if (!m_dialogs)
            m_dialogs.emplace(RealDialogs::Prompts::Keep);
        m_dialogs->Answer(DialogAnswer::Do(
            [steps = std::move(steps)](QWidget* window) {
                auto* view = qobject_cast<CSelSpooledFileDialogView*>(window);
                ASSERT_NE(view, nullptr) << "the select dialog is not shown";
                steps(*view);
            },
            QStringLiteral("the user's part")));
    }

    // The user's part with real events: typed over, clicked, a row clicked.
    static void Type(CSelSpooledFileDialogView& view, int controlId, const QString& text)
    {
        TypeOver(FindDialogControl(&view, controlId), text);
    }
    static void Click(CSelSpooledFileDialogView& view, int controlId)
    {
        QTest::mouseClick(FindDialogControl(&view, controlId), Qt::LeftButton);
    }
    static void SelectFile(CSelSpooledFileDialogView& view, const QString& file)
    {
        const QList<QTreeWidgetItem*> found = view.List()->findItems(file, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        ClickRow(view.List(), view.List()->indexOfTopLevelItem(found.front()));
    }

    // Chooses the file on a refreshed list, then OK.
    void ChooseFile(const QString& file, const QString& firstPage = "1")
    {
        WhenDialogShows([file, firstPage](CSelSpooledFileDialogView& view) {
            Click(view, Dialog::IDC_REFRESH);
            Type(view, Dialog::IDC_FIRST_PAGE, firstPage);
            if (!file.isEmpty())
                SelectFile(view, file);
            Click(view, Dialog::IDC_OK);
        });
    }

    BOOL Import(int mode = 0)
    {
        m_filter.SetOutputQueue(QStringLiteral("QPRINT"));
        m_filter.SetOutputQueueLibrary(QStringLiteral("KWVD"));
        return CreateSpooledFileList2(u"KWVDSYS", &m_filter, &m_selected, &m_pages, 10, &m_ccsid, mode);
    }

    SpooledFileIdentity m_filter;
    SpooledFileIdentity m_selected;
    SpooledPageList* m_pages = nullptr;
    int m_ccsid = 0;
    std::optional<RealDialogs> m_dialogs;
};

TEST_F(SpooledFileImportTest, ImportsThePagesTheIdentityAndTheSystemsCcsid)
{
    // 285: 0x5B is the pound sign.
    AddSplf(Splf("INVOICE").UserData("MONTHLY").Pages(2).Data(QByteArray::fromHex("C1C2150C5BF1F00C")));
    ChooseFile("INVOICE");
    ASSERT_EQ(Import(), TRUE);
    EXPECT_EQ(ToPages(m_pages), (Pages{{"", "AB"}, {"", QStringLiteral("\u00A310")}}));
    EXPECT_EQ(m_ccsid, 285);
    EXPECT_EQ(m_selected.GetFileName(), "INVOICE");
    EXPECT_EQ(m_selected.GetUserName(), "KWVDUSER");
    EXPECT_EQ(m_selected.GetUserData(), "MONTHLY");
    EXPECT_EQ(m_selected.GetTotalPages(), "2");
    EXPECT_EQ(m_selected.GetDate(), "03/04/26");
    EXPECT_EQ(m_selected.GetTime(), "14:25:30");
    EXPECT_EQ(m_selected.GetDbcsData(), "*NO");
    EXPECT_EQ(m_selected.GetCharSet(), "*DEVD");
    EXPECT_EQ(m_selected.GetOutputQueue(), "QPRINT");
    EXPECT_EQ(m_selected.GetOutputQueueLibrary(), "KWVD");
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join('\n').toStdString();
}

TEST_F(SpooledFileImportTest, DoubleByteLineKeepsItsColumnsAt930)
{
    AddSplf(Splf("JAPAN").Data(QByteArray::fromHex("C10E42C142C20FC20C")));
    ChooseFile("JAPAN");
    m_ccsid = 930;
    ASSERT_EQ(Import(), TRUE);
    EXPECT_EQ(ToPages(m_pages), (Pages{{"", QStringLiteral("A\x0E\xFF21 \xFF22 \x0F") + u'B'}}));
    EXPECT_EQ(m_ccsid, 930);
}

namespace {

// Line line of page page: 132 columns of letters, digits, blanks and pounds,
// never blank at the end.
QString InvoiceLine(int page, int line)
{
    QString text = QStringLiteral("%1/%2 INVOICE").arg(page, 3, 10, QChar(u'0')).arg(line, 2, 10, QChar(u'0'));
    for (int item = 1; text.size() < 132; ++item)
        text += QStringLiteral(" ITEM-%1 \u00A3%2.%3")
                    .arg(item)
                    .arg(page * line % 997)
                    .arg(item * 7 % 100, 2, 10, QChar(u'0'));
    text.truncate(132);
    if (text.back() == u' ')
        text.back() = u'.';
    return text;
}

// The text in CCSID 285 from the code page's table itself, not from the
// converter under test.
QByteArray In285(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'I')
            bytes.append(char(0xC1 + (u - u'A')));
        else if (u >= u'J' && u <= u'R')
            bytes.append(char(0xD1 + (u - u'J')));
        else if (u >= u'S' && u <= u'Z')
            bytes.append(char(0xE2 + (u - u'S')));
        else if (u >= u'0' && u <= u'9')
            bytes.append(char(0xF0 + (u - u'0')));
        else
            bytes.append(u == u' ' ? '\x40' : u == u'.' ? '\x4B' : u == u'-' ? '\x60' : u == u'/' ? '\x61' : '\x5B');
    }
    return bytes;
}

} // namespace

TEST_F(SpooledFileImportTest, ManyPagesComeLineForLineAsTheirText)
{
    // Lines placed as an export places them; the 1024-byte blocks the host
    // delivers end anywhere in a line or control.
    constexpr int kPages = 120;
    constexpr int kLines = 40;
    QByteArray data;
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            data.append('\x0C');
        for (int line = 1; line <= kLines; ++line)
            data.append(QByteArray("\x34\xC0\x01\x34\xC4", 5) + char(line) + In285(InvoiceLine(page, line)));
    }
    AddSplf(Splf("MANY").Pages(kPages).Data(data));
    WhenDialogShows([](CSelSpooledFileDialogView& view) {
        Click(view, Dialog::IDC_REFRESH);
        Type(view, Dialog::IDC_MAXIMUM_PAGES, QString::number(kPages));
        SelectFile(view, "MANY");
        Click(view, Dialog::IDC_OK);
    });
    m_filter.SetOutputQueue(QStringLiteral("QPRINT"));
    m_filter.SetOutputQueueLibrary(QStringLiteral("KWVD"));
    ASSERT_EQ(CreateSpooledFileList2(u"KWVDSYS", &m_filter, &m_selected, &m_pages, kPages, &m_ccsid, 0), TRUE);
    const Pages pages = ToPages(m_pages);
    ASSERT_EQ(pages.size(), std::size_t(kPages));
    for (int page = 1; page <= kPages; ++page) {
        const std::vector<QString>& got = pages[std::size_t(page - 1)];
        ASSERT_EQ(got.size(), std::size_t(kLines + 1)) << "page " << page;
        EXPECT_TRUE(got[0].isEmpty()) << "page " << page;
        for (int line = 1; line <= kLines; ++line)
            ASSERT_EQ(got[std::size_t(line)], InvoiceLine(page, line)) << "page " << page << ", line " << line;
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join('\n').toStdString();
}

TEST_F(SpooledFileImportTest, UserAsciiIsReadAsAsciiText)
{
    AddSplf(Splf("ASCII").Data(QByteArray("TOTAL 34 3\r\n\r\nNEXT  LINE\x0cPAGE 2\r\n")));
    ChooseFile("ASCII");
    ASSERT_EQ(Import(), TRUE);
    EXPECT_EQ(ToPages(m_pages), (Pages{{"", "TOTAL 34 3", "", "NEXT  LINE"}, {"", "PAGE 2"}}));
}

TEST_F(SpooledFileImportTest, WarningsAreListedInOneBoxAtTheEnd)
{
    AddSplf(Splf("SUBST").Data(QByteArray::fromHex("C10CC234C4070EFEFE0FC30C")));
    ChooseFile("SUBST");
    m_ccsid = 930;
    ASSERT_EQ(Import(), TRUE);
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(
        m_prompts.Texts()[0].startsWith("Spooled file Loaded, but Warnings Encountered:\nPage: 02, Line: 007: "))
        << m_prompts.Texts()[0].toStdString();
}

TEST_F(SpooledFileImportTest, CancelGivesNothingButTheTypedFilter)
{
    WhenDialogShows([](CSelSpooledFileDialogView& view) {
        Type(view, Dialog::IDC_OUTPUT_QUEUE, "prt9");
        Type(view, Dialog::IDC_LIBRARY, "mylib");
        Type(view, Dialog::IDC_USER, "ann");
        Type(view, Dialog::IDC_USER_DATA, "MONTHLY-2026");
        Click(view, Dialog::IDC_CANCEL);
    });
    EXPECT_EQ(Import(), FALSE);
    ASSERT_NE(m_pages, nullptr);
    EXPECT_TRUE(m_pages->IsEmpty());
    EXPECT_EQ(m_filter.GetOutputQueue(), "prt9");
    EXPECT_EQ(m_filter.GetOutputQueueLibrary(), "mylib");
    EXPECT_EQ(m_filter.GetUserName(), "ann");
    EXPECT_EQ(m_filter.GetUserData(), "MONTHLY-2026");
}

// Every import that imports nothing fails, whatever the page count said.
struct NothingCase
{
    const char* name;
    QString file; // the row chosen; empty: none
    QString firstPage;
    const char* fault;       // a host call made to fail, or null
    const char* hostMessage; // the message id the failing call logs; empty: none
    QStringList messages;
};

void PrintTo(const NothingCase& c, std::ostream* os)
{
    *os << c.name;
}

const NothingCase kNothing[] = {
    {"OkWithoutARow", "", "1", nullptr, "", {}},
    {"FileThatDoesNotOpen", "INVOICE", "1", "cwbOBJ_OpenSplF", "KWV4001", {"KWV4001: Refused."}},
    {"FirstPageBeyondTheFile",
     "INVOICE",
     "5",
     nullptr,
     "",
     {"No pages were imported: the spooled file has 2 page(s), and the first page asked for was 5."}},
    // The host's box says it; the import's own summary would be a second.
    {"ReadFailingMidway", "INVOICE", "1", "cwbOBJ_ReadSplF", "KWV4001", {"KWV4001: Refused."}},
    {"ReadFailingWithoutAHostMessage", "INVOICE", "1", "cwbOBJ_ReadSplF", "", {"Error reading spooled file."}},
    {"ConversionFailing", "INVOICE", "1", "cwbNL_Convert", "KWV4001", {"KWV4001: Refused."}},
};

class ImportOfNothing : public SpooledFileImportTest, public ::testing::WithParamInterface<NothingCase>
{};

TEST_P(ImportOfNothing, ReturnsZeroWithAnEmptyList)
{
    const NothingCase& c = GetParam();
    AddSplf(Splf("INVOICE").Pages(2).Data(QByteArray::fromHex("C10CC2")));
    if (c.fault != nullptr) {
        ASSERT_TRUE(kwvd::clientaccess::SetInjectedFault(c.fault, 8008, c.hostMessage, "Refused.", false));
    }
    ChooseFile(c.file, c.firstPage);
    EXPECT_EQ(Import(), FALSE) << c.name;
    kwvd::clientaccess::ClearInjectedFaults();
    EXPECT_TRUE(ToPages(m_pages).empty()) << c.name;
    EXPECT_EQ(m_prompts.Texts(), c.messages) << c.name;
    EXPECT_EQ(m_filter.GetOutputQueue(), "QPRINT") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportOfNothing, ::testing::ValuesIn(kNothing), NamedByRow);

TEST_F(SpooledFileImportTest, UnsupportedFormatOffersTheRawSaveAndFails)
{
    AddSplf(Splf("AFP").Data(QByteArray::fromHex("5A0010D3A8A8")));
    ChooseFile("AFP");
    m_prompts->AnswerMessageBox(IDNO);
    EXPECT_EQ(Import(), FALSE);
    EXPECT_EQ(m_prompts.Texts(), (QStringList{"Invalid Format, Do you want to save to disk ?",
                                              "This spooled file is not in SCS or USERASCII format."}));
}

TEST_F(SpooledFileImportTest, RawSaveWritesTheHostsBytesExactly)
{
    QByteArray data;
    for (int i = 0; i < 3000; ++i)
        data.append(char(i * 7));
    AddSplf(Splf("RAW").Data(data));
    QTemporaryDir folder;
    const QString path = folder.filePath("copy.raw_splf");
    ChooseFile("RAW");
    m_prompts->AnswerFile(path);
    EXPECT_EQ(Import(1), TRUE);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), data);
    EXPECT_TRUE(m_pages->IsEmpty());
    ASSERT_FALSE(m_prompts->Recorded().empty());
    EXPECT_EQ(m_prompts->Recorded().front().file.filter, "Raw Spooled File Data (*.raw_splf)|*.raw_splf||");
}

TEST_F(SpooledFileImportTest, RawSaveIntoAFolderFails)
{
    AddSplf(Splf("RAW"));
    QTemporaryDir folder;
    ChooseFile("RAW");
    m_prompts->AnswerFile(folder.path());
    EXPECT_EQ(Import(1), FALSE);
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    // The file prompt, then one box.
    ASSERT_EQ(m_prompts.Texts().size(), 2) << m_prompts.Texts().join('\n').toStdString();
    EXPECT_TRUE(m_prompts.Texts().last().contains(folder.path())) << m_prompts.Texts().join('\n').toStdString();
}

// The old file stays whatever the host says; the user hears of the failure
// once: from the host's box, or from ours when the host gave none.
TEST_F(SpooledFileImportTest, RawSaveThatCannotReadToTheEndKeepsTheOldFile)
{
    AddSplf(Splf("RAW").Data(QByteArray(3000, char(0xC1))));
    QTemporaryDir folder;
    const QString path = folder.filePath("old.raw_splf");
    struct Case
    {
        const char* hostMessage;
        QString box;
    };
    const Case cases[] = {
        {"KWV4001", "KWV4001: Refused."},
        {"", QString("The spooled file's data could not be saved to \"%1\". An existing file of that name was left "
                     "as it was.")
                 .arg(path)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostMessage);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        m_prompts->ClearRecorded();
        // The first block is in hand, as the entry point has it; the host
        // fails the reads after it.
        cwbOBJ_ListHandle list = 0;
        ASSERT_EQ(cwbOBJ_CreateListHandle(kSystem, kCwbObjListSplF, &list, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_OpenList(list, 0), kCwbOk);
        cwbOBJ_ObjHandle object = 0;
        ASSERT_EQ(cwbOBJ_GetObjHandle(list, 0, &object, 0), kCwbOk);
        ASSERT_EQ(cwbOBJ_OpenSplF(object, 0), kCwbOk);
        unsigned char block[1024];
        unsigned long count = 0;
        ASSERT_EQ(cwbOBJ_ReadSplF(object, block, sizeof block, &count, 0), kCwbOk);
        ASSERT_TRUE(kwvd::clientaccess::SetInjectedFault("cwbOBJ_ReadSplF", 8008, c.hostMessage, "Refused.", false));
        m_prompts->AnswerFile(path);
        CAS400 as400;
        EXPECT_EQ(SaveRawSpooledFile(as400, object, block, count), FALSE);
        kwvd::clientaccess::ClearInjectedFaults();
        cwbOBJ_CloseSplF(object, 0);
        cwbOBJ_DeleteObjHandle(object, 0);
        cwbOBJ_CloseList(list, 0);
        cwbOBJ_DeleteListHandle(list, 0);

        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old contents");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.raw_splf"}) << "no temporary file stays";
        // The file prompt, then one box.
        EXPECT_EQ(m_prompts.Texts(), (QStringList{QString(), c.box}));
    }
}

TEST_F(SpooledFileImportTest, OlderEntryPointCopiesTheQueueAndLibraryBack)
{
    AddSplf(Splf("INVOICE"));
    ChooseFile("INVOICE");
    char16_t queue[260] = u"QPRINT";
    char16_t library[260] = u"kwvd";
    ASSERT_EQ(CreateSpooledFileList(u"KWVDSYS", queue, library, &m_pages, 10), TRUE);
    EXPECT_EQ(QString::fromUtf16(queue), "QPRINT");
    EXPECT_EQ(QString::fromUtf16(library), "KWVD");
    EXPECT_EQ(ToPages(m_pages), (Pages{{"", "ABC"}}));
}

TEST_F(SpooledFileImportTest, DestroyFreesEveryPageAndNullsThePointer)
{
    auto* list = new SpooledPageList;
    for (int i = 0; i < 3; ++i) {
        auto* page = new CStringArray;
        page->Add(QString());
        page->Add(QStringLiteral("LINE"));
        list->AddTail(page);
    }
    DestroySpooledFileList(&list);
    EXPECT_EQ(list, nullptr);
    DestroySpooledFileList(&list);
    EXPECT_EQ(list, nullptr);
}

// Whatever escapes an entry point is reported with its own text.
class EntryPointFrame : public SpooledFileImportTest
{
protected:
    void SetUp() override
    {
        SpooledFileImportTest::SetUp();
        SetEntryPointFaultHook([](const char*) { throw std::runtime_error("injected"); });
    }
    void TearDown() override
    {
        SetEntryPointFaultHook(nullptr);
        SpooledFileImportTest::TearDown();
    }
};

TEST_F(EntryPointFrame, ListsReportTheSelectFailureAndReturnZero)
{
    EXPECT_EQ(Import(), FALSE);
    char16_t queue[11] = u"QPRINT";
    char16_t library[11] = u"KWVD";
    SpooledPageList* pages = nullptr;
    EXPECT_EQ(CreateSpooledFileList(u"KWVDSYS", queue, library, &pages, 10), FALSE);
    EXPECT_EQ(m_prompts.Texts(),
              QStringList(2, "An unknown error occurred whilst attempting to select a spooled file from the Server."));
}

TEST_F(EntryPointFrame, DestroyReportsTheImportFailureAndLeavesThePointer)
{
    auto* list = new SpooledPageList;
    SpooledPageList* pages = list;
    DestroySpooledFileList(&pages);
    EXPECT_EQ(pages, list);
    EXPECT_EQ(m_prompts.Texts(),
              QStringList{"An unknown error occurred whilst attempting to import a spooled file from the Server."});
    SetEntryPointFaultHook(nullptr);
    DestroySpooledFileList(&pages);
    EXPECT_EQ(pages, nullptr);
}

struct LocaleCase
{
    const char* name;
    QLocale locale;
    const char* date;
    const char* time;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

const LocaleCase kLocales[] = {
    {"UnitedStatesMonthFirst", QLocale(QLocale::English, QLocale::UnitedStates), "03/04/26", "14:25:30"},
    {"GermanyDayFirstWithDots", QLocale(QLocale::German, QLocale::Germany), "04.03.26", "14:25:30"},
    {"SwedenYearFirstWithDashes", QLocale(QLocale::Swedish, QLocale::Sweden), "26-03-04", "14:25:30"},
};

class DateFromLocale : public ::testing::TestWithParam<LocaleCase>
{};

TEST_P(DateFromLocale, FollowsTheLocalesOrderAndSeparators)
{
    const LocaleCase& c = GetParam();
    const SpooledDateSettings settings = SpooledDateSettingsFromLocale(c.locale);
    EXPECT_EQ(FormatHostDate("1260304", settings), c.date) << c.name;
    EXPECT_EQ(FormatHostTime("142530", settings), c.time) << c.name;
    EXPECT_EQ(FormatHostDate("", settings), "") << c.name;
    EXPECT_EQ(FormatHostDate("26034", settings), "26034") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Locales, DateFromLocale, ::testing::ValuesIn(kLocales), NamedByRow);

TEST(DateDefaults, AreYearFirstWithSlashesAndColons)
{
    EXPECT_EQ(FormatHostDate("0991231", SpooledDateSettings{}), "99/12/31");
    EXPECT_EQ(FormatHostTime("235959", SpooledDateSettings{}), "23:59:59");
}

} // namespace
