// Undo and redo around exports: a document whose exports keep the newest
// snapshot in place where they can is walked in step with one that takes
// that snapshot again after every export, and the two must agree after each
// step (the whole document as stored, its upload, its modified mark, both
// lists' lengths).
//
// KWVD_SWEEP_SEED=N replays seed N alone; KWVD_SWEEP_SEEDS=N runs seeds 1
// to N (CI runs kCiSeeds). A failing seed prints its steps.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "platform/framework/Clock.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/SweepSeeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kCiSeeds = 6;
constexpr int kStepsASeed = 30;

enum class ExportStep {
    AddText,          // a change: one more element
    Describe,         // a change: the first element's description
    ExportSame,       // version 28 under the name of the last export
    ExportRenamed,    // version 28 under a new name: a step of its own
    ExportOlder,      // version 18: no upload stamp
    BuildIdUnstepped, // changed outside any change, as a save does
    Undo,
    Redo,
    // The roads that change what a snapshot holds outside a change, or
    // without an undo step, each between two exports under the same name:
    // the second must not take the newest snapshot, which the first found
    // to be the document, for the document still.
    PageTurn,        // the sample's page, uncounted
    Revalidate,      // as a colour option does, outside any change
    DescribeOutside, // announced and marked outside any change, no snapshot
    DocTypeOutside,  // set outside any change
    CodePageOutside, // set outside any change
};

const char* StepName(ExportStep step)
{
    switch (step) {
    case ExportStep::AddText:
        return "add";
    case ExportStep::Describe:
        return "describe";
    case ExportStep::ExportSame:
        return "export";
    case ExportStep::ExportRenamed:
        return "export-renamed";
    case ExportStep::ExportOlder:
        return "export-v18";
    case ExportStep::BuildIdUnstepped:
        return "build-id";
    case ExportStep::Undo:
        return "undo";
    case ExportStep::Redo:
        return "redo";
    case ExportStep::PageTurn:
        return "page-turn";
    case ExportStep::Revalidate:
        return "revalidate";
    case ExportStep::DescribeOutside:
        return "describe-outside";
    case ExportStep::DocTypeOutside:
        return "doc-type-outside";
    case ExportStep::CodePageOutside:
        return "code-page-outside";
    }
    return "?";
}

struct PlannedStep
{
    ExportStep step;
    // Undo and redo after the step, both documents agreeing after each. Not
    // after every step: an undo is a change of its own, and the runs of
    // exports and roads with none between them are the ones to walk.
    bool undoRedo;
};

// Exports weigh more than the rest: the runs of exports with nothing
// between them are what may keep the snapshot in place.
std::vector<PlannedStep> MakePlan(unsigned seed)
{
    static constexpr ExportStep kWeighted[] = {ExportStep::AddText,
                                               ExportStep::Describe,
                                               ExportStep::ExportSame,
                                               ExportStep::ExportSame,
                                               ExportStep::ExportSame,
                                               ExportStep::ExportRenamed,
                                               ExportStep::ExportOlder,
                                               ExportStep::BuildIdUnstepped,
                                               ExportStep::Undo,
                                               ExportStep::Undo,
                                               ExportStep::Redo,
                                               ExportStep::Redo,
                                               ExportStep::PageTurn,
                                               ExportStep::Revalidate,
                                               ExportStep::DescribeOutside,
                                               ExportStep::DocTypeOutside,
                                               ExportStep::CodePageOutside};
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, std::size(kWeighted) - 1);
    std::bernoulli_distribution undoRedo(1.0 / 3);
    std::vector<PlannedStep> plan;
    for (int i = 0; i < kStepsASeed; ++i) {
        const ExportStep step = kWeighted[pick(random)];
        plan.push_back({step, undoRedo(random)});
    }
    return plan;
}

std::string Describe(unsigned seed, const std::vector<PlannedStep>& plan, size_t upTo)
{
    std::ostringstream out;
    out << "seed " << seed << " (replay: KWVD_SWEEP_SEED=" << seed << "), steps:";
    for (size_t i = 0; i <= upTo && i < plan.size(); ++i)
        out << ' ' << StepName(plan[i].step) << (plan[i].undoRedo ? "+undo-redo" : "");
    return out.str();
}

// One of the two documents and how it exports.
struct Walked
{
    CDesignerDoc doc;
    QString path;
    bool snapshotAgainAfterExport = false;

    bool Export(QString member, int version)
    {
        const bool exported = doc.ExportJVXFile(path, member, version);
        // The way every export kept the newest snapshot before.
        if (exported && snapshotAgainAfterExport)
            doc.RefreshNewestSnapshot();
        return exported;
    }
};

class UndoAfterExport : public ::testing::TestWithParam<unsigned>
{
protected:
    void SetUp() override
    {
        ours.path = env.folder.filePath(QStringLiteral("ours.jvx"));
        before.path = env.folder.filePath(QStringLiteral("before.jvx"));
        before.snapshotAgainAfterExport = true;
        for (Walked* walked : {&ours, &before}) {
            ASSERT_TRUE(walked->doc.OnNewDocument());
            BuildRichDocument(walked->doc);
        }
    }

    // Both documents take the step; the exports' results must agree too.
    void Take(ExportStep step, int index)
    {
        // Each step at a time of its own, so every upload stamp differs.
        const kwvd::FixedClock clock(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC).addMSecs(index * 1001));
        if (step == ExportStep::ExportRenamed)
            member = QStringLiteral("FORM%1").arg(index);
        const bool betweenExports = step >= ExportStep::PageTurn;
        std::vector<bool> results;
        for (Walked* walked : {&ours, &before}) {
            CDesignerDoc& doc = walked->doc;
            if (betweenExports)
                results.push_back(walked->Export(member, 28));
            switch (step) {
            case ExportStep::AddText: {
                CDocChangeGuard change(&doc);
                const int column = index % 40;
                doc.CreateNewElement(FormElementType::Text, 2, kwvd::Rect(column * 10, 600, column * 10 + 50, 616),
                                     nullptr);
                break;
            }
            case ExportStep::Describe: {
                CDocChangeGuard change(&doc);
                auto* first = static_cast<CFormElement*>(doc.GetElementList().GetHead());
                first->SetAutoDescription(FALSE);
                CFormElement::SetDescription(QStringLiteral("step %1").arg(index), first);
                break;
            }
            case ExportStep::ExportSame:
            case ExportStep::ExportRenamed:
                results.push_back(walked->Export(member, 28));
                break;
            case ExportStep::ExportOlder:
                results.push_back(walked->Export(member, 18));
                break;
            case ExportStep::BuildIdUnstepped:
                doc.SetBuildId(static_cast<DWORD>(1000 + index));
                break;
            case ExportStep::Undo:
                doc.OnEditUndo();
                break;
            case ExportStep::Redo:
                doc.OnEditRedo();
                break;
            case ExportStep::PageTurn:
                if (!doc.OnNextSpooledPage())
                    doc.OnPrevSpooledPage();
                break;
            case ExportStep::Revalidate:
                doc.RevalidateElements(0);
                break;
            case ExportStep::DescribeOutside: {
                // Asked whether to keep an undo step for it: no.
                env.prompts->AnswerMessageBox(IDNO);
                auto* last = static_cast<CFormElement*>(doc.GetElementList().GetTail());
                CFormElement::SetDescription(QStringLiteral("outside %1").arg(index), last);
                break;
            }
            case ExportStep::DocTypeOutside:
                doc.SetDocType(doc.GetDocType() == 0 ? 1 : 0);
                break;
            case ExportStep::CodePageOutside:
                doc.SetCodePageId(doc.GetCodePageId() == 37 ? 285 : 37);
                break;
            }
            if (betweenExports)
                results.push_back(walked->Export(member, 28));
        }
        EXPECT_TRUE(std::all_of(results.begin(), results.end(), [](bool exported) { return exported; }));
    }

    ::testing::AssertionResult Agree()
    {
        CDesignerDoc& a = ours.doc;
        CDesignerDoc& b = before.doc;
        if (StoreDocument(a) != StoreDocument(b))
            return ::testing::AssertionFailure() << "the documents differ as stored";
        if (a.GetUploadTime().Format() != b.GetUploadTime().Format() || a.GetUploadPath() != b.GetUploadPath())
            return ::testing::AssertionFailure() << "upload " << a.GetUploadTime().Format().toStdString() << ", before "
                                                 << b.GetUploadTime().Format().toStdString();
        if (bool(a.IsModified()) != bool(b.IsModified()))
            return ::testing::AssertionFailure() << "modified " << bool(a.IsModified());
        if (a.GetUndoList().GetCount() != b.GetUndoList().GetCount()
            || a.GetRedoList().GetCount() != b.GetRedoList().GetCount())
            return ::testing::AssertionFailure()
                   << "undo/redo " << a.GetUndoList().GetCount() << '/' << a.GetRedoList().GetCount() << ", before "
                   << b.GetUndoList().GetCount() << '/' << b.GetRedoList().GetCount();
        return ::testing::AssertionSuccess();
    }

    WvdTestEnvironment env;
    Walked ours;
    Walked before;
    QString member = QStringLiteral("FORM");
};

TEST_P(UndoAfterExport, EveryStepLeavesTheDocumentAsBefore)
{
    const unsigned seed = GetParam();
    const std::vector<PlannedStep> plan = MakePlan(seed);
    for (size_t i = 0; i < plan.size(); ++i) {
        Take(plan[i].step, static_cast<int>(i));
        const ::testing::AssertionResult agree = Agree();
        ASSERT_TRUE(agree) << Describe(seed, plan, i);
        // What the last step left is what undo and redo give back from here.
        if (plan[i].undoRedo && ours.doc.CanUndo()) {
            Take(ExportStep::Undo, static_cast<int>(i));
            ASSERT_TRUE(Agree()) << Describe(seed, plan, i) << " undo";
            Take(ExportStep::Redo, static_cast<int>(i));
            ASSERT_TRUE(Agree()) << Describe(seed, plan, i) << " undo redo";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoAfterExport, ::testing::ValuesIn(SweepSeeds(kCiSeeds)));

// The snapshot an export left in place goes (undone, then dropped with the
// redo list), and later snapshots are made, likely at its address. A change
// that changes nothing must still take no step: the newest holds the upload
// as it stands, whatever the export once recorded of the snapshot it kept.
TEST(UndoAfterExportDropped, AChangeOfNothingTakesNoStepOnceTheKeptSnapshotIsGone)
{
    WvdTestEnvironment env;
    CDesignerDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    BuildRichDocument(doc);
    QString member = QStringLiteral("FORM");
    const QString uploadBefore = doc.GetUploadTime().Format();
    const kwvd::FixedClock clock(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
    ASSERT_TRUE(doc.ExportJVXFile(env.folder.filePath(QStringLiteral("form.jvx")), member, 28));
    ASSERT_NE(doc.GetUploadTime().Format(), uploadBefore);
    doc.OnEditUndo();
    for (int i = 0; i < 4; ++i) {
        {
            CDocChangeGuard change(&doc);
            doc.CreateNewElement(FormElementType::Text, 2, kwvd::Rect(i * 60, 600, i * 60 + 50, 616), nullptr);
        }
        SCOPED_TRACE(i);
        const qsizetype steps = doc.GetUndoList().GetCount();
        const DWORD build = doc.GetBuildId();
        {
            CDocChangeGuard nothing(&doc);
            doc.SetModifiedFlag(TRUE);
        }
        EXPECT_EQ(doc.GetUndoList().GetCount(), steps);
        EXPECT_EQ(doc.GetBuildId(), build);
    }
}

// An export with nothing changed since the last one found the newest
// snapshot to be the document need not compare them again; after any road
// that may change what the snapshot holds it must.
TEST(ExportAgain, ComparesWithTheNewestSnapshotOnlyAfterARoadOfChange)
{
    struct Road
    {
        const char* name;
        std::function<void(CDesignerDoc&, WvdTestEnvironment&)> take;
        bool spared;
    };
    const auto first = [](CDesignerDoc& doc) { return static_cast<CFormElement*>(doc.GetElementList().GetHead()); };
    const Road roads[] = {
        {"nothing", [](CDesignerDoc&, WvdTestEnvironment&) {}, true},
        {"a selection told to the views",
         [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.BroadcastHint(DocumentHint::SelectionChanged, nullptr); },
         false},
        {"a change",
         [&](CDesignerDoc& doc, WvdTestEnvironment&) {
             CDocChangeGuard change(&doc);
             CFormElement::SetDescription(QStringLiteral("changed"), first(doc));
         },
         false},
        {"a change of nothing",
         [](CDesignerDoc& doc, WvdTestEnvironment&) {
             CDocChangeGuard change(&doc);
             doc.SetModifiedFlag(TRUE);
         },
         false},
        {"undo", [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.OnEditUndo(); }, false},
        {"undo and redo",
         [](CDesignerDoc& doc, WvdTestEnvironment&) {
             doc.OnEditUndo();
             doc.OnEditRedo();
         },
         false},
        {"a Build ID set", [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.SetBuildId(doc.GetBuildId() + 7); }, false},
        {"a page turn", [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.OnNextSpooledPage(); }, false},
        {"elements revalidated", [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.RevalidateElements(0); }, false},
        {"a document type set",
         [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.SetDocType(doc.GetDocType() == 0 ? 1 : 0); }, false},
        {"a code page set",
         [](CDesignerDoc& doc, WvdTestEnvironment&) { doc.SetCodePageId(doc.GetCodePageId() == 37 ? 285 : 37); },
         false},
        {"a change outside any change",
         [&](CDesignerDoc& doc, WvdTestEnvironment& env) {
             env.prompts->AnswerMessageBox(IDNO);
             CFormElement::SetDescription(QStringLiteral("outside"), first(doc));
         },
         false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        WvdTestEnvironment env;
        CDesignerDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        BuildRichDocument(doc);
        const QString path = env.folder.filePath(QStringLiteral("form.jvx"));
        QString member = QStringLiteral("FORM");
        // The first export names the document; the second finds the newest
        // snapshot to be it.
        ASSERT_TRUE(doc.ExportJVXFile(path, member, 28));
        ASSERT_TRUE(doc.ExportJVXFile(path, member, 28));
        const std::uint64_t checks = doc.GetExportSnapshotChecks();
        road.take(doc, env);
        const qsizetype steps = doc.GetUndoList().GetCount();
        ASSERT_TRUE(doc.ExportJVXFile(path, member, 28));
        EXPECT_EQ(doc.GetExportSnapshotChecks() == checks, road.spared);
        if (road.spared) {
            EXPECT_EQ(doc.GetUndoList().GetCount(), steps);
        }
    }
}

} // namespace
