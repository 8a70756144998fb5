// The designer's document-wide steps with its views open, each beside the
// same step on the model alone: open to quiet, undo and redo of a
// one-element move, undo of Select All + Delete with every branch of the
// explorer open, Select All, Delete, Cut, Paste, Replace All and the
// close, at 2,000, 10,000, 20,000 and 100,000 generated elements. The views are the real
// program's: its main frame shown offscreen with both panes and the
// explorer, every step given as the frame's command (the close as the
// program closes its document on exit). The model alone is a document
// without views doing the same: its open, its undo and redo, Select(TRUE)
// on every element, DeleteSelectedElements in a change, and for Cut the
// same after the selection is copied to the clipboard as the output pane
// copies it, for Paste the copied elements read from the same data, added
// and selected in a change, and for the close the document closed and
// destroyed. Each pair times one step of each, the order turned each pair
// (what only readies a step is not timed); "ratio" is the median of views
// over model (goal <= 3), views_ms the median views step with views_min_ms
// and views_max_ms, model_ms the model's median. The views' step ends when
// the command returns, every view told; what follows, until the event queue
// is empty and the frame painted, is timed apart as paint_ms (median),
// except for the open, which is timed to quiet as a whole. The growth
// 10,000 -> 100,000 is the two sizes' views_ms medians side by side (goal
// <= 12). "cpu_ratio", views_cpu_ms and model_cpu_ms are the same medians
// of the thread's processor time, which a loaded machine taking the
// processor away does not swell; views_faults and model_faults the median
// page faults a step. Under callgrind, KWVD_BENCH_COLLECT=views
// (or model) collects that side's steps only.
//
// Run pinned, e.g. taskset -c 4,5 build/bin/bench_ViewsAtScale
// --benchmark_filter=Delete.
//
// PasteBesideAChild is Paste with the output pane's current element the
// first of the element list, which in a document read from a file is a
// child of the first container: every pasted element joins that container,
// after the one pasted before it. The model pastes with the same element
// current.

#include "designer/commands/CommandIds.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/document/ServerItem.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/AppStrings.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/SingleDocTemplate.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/views/DesignView.h"
#include "designer/views/explorer/ExplorerPane.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"
#include "designer/views/find/FindReplaceDlg.h"
#include "platform/ui/ScriptedPromptService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "bench/CallgrindCollect.h"
#include "bench/GeneratedDocument.h"
#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

namespace {

constexpr std::array<int, 4> kSizes = {2000, 10000, 20000, 100000};

// A private settings store and data folders, and the generated WVD files.
struct ViewsBench
{
    ViewsBench()
    {
        qputenv("KWVD_REGISTRY_DIR", folder.filePath(QStringLiteral("registry")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache")).toLocal8Bit());
        RegisterAppStrings();
        SetUpBenchModel(folder, preferences, 0);
        for (int n : kSizes) {
            const QString path = folder.filePath(QStringLiteral("views%1.wvd").arg(n));
            CDesignerDoc doc;
            MakeSizedDocument(doc, n);
            ok = ok && doc.OnSaveDocument(path);
            files[n] = path;
        }
        preferences.MaximumUndoBufferSize = CPreferences().MaximumUndoBufferSize;
    }

    QTemporaryDir folder;
    CPreferences preferences;
    std::map<int, QString> files;
    bool ok = true;
};

ViewsBench& Bench()
{
    static ViewsBench bench;
    return bench;
}

// The program with its frame shown, as a user has it.
struct Program
{
    Program()
    {
        CWVDDesignerApp::Environment environment;
        environment.serverLibraryFolders = QStringList{Bench().folder.path()};
        app = std::make_unique<CWVDDesignerApp>(environment);
        ok = app->InitInstance({QStringLiteral("/NoSplash")}) == TRUE && app->GetMainFrame() != nullptr;
        if (!ok)
            return;
        frame = app->GetMainFrame();
        frame->resize(1100, 700);
        frame->show();
        Quiet();
    }
    ~Program()
    {
        if (app)
            app->ExitInstance();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Until nothing is left to handle, the frame's paint included.
    void Quiet() const
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (frame != nullptr)
            frame->repaint();
    }

    CDesignerDoc* Document() const { return app->GetDocument(); }

    std::unique_ptr<CWVDDesignerApp> app;
    CMainFrame* frame = nullptr;
    bool ok = false;
};

// Page faults the calling thread took so far: memory the step touched for
// the first time since the system gave it (or gave it back), which the
// processor time counts and a callgrind count does not.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

double Seconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One side of a pair: readies its step untimed, then times it; false when
// the step did not do what it should.
struct Side
{
    std::function<bool()> ready;
    std::function<void()> step;
    std::function<bool()> done;
    // Untimed in the step: what follows it until quiet, timed apart.
    std::function<void()> after = {};
};

void TimePairs(benchmark::State& state, Side views, Side model)
{
    std::vector<double> ratios;
    std::vector<double> viewTimes;
    std::vector<double> modelTimes;
    std::vector<double> paintTimes;
    std::vector<double> cpuRatios;
    std::vector<double> viewCpuTimes;
    std::vector<double> modelCpuTimes;
    std::vector<double> viewFaults;
    std::vector<double> modelFaults;
    bool failed = false;
    // The step's wall seconds; *cpu its processor seconds, *faults its page
    // faults.
    auto once = [&failed, &paintTimes](Side& side, const char* name, double* cpu, double* faults) {
        if (!side.ready()) {
            failed = true;
            return 0.0;
        }
        double seconds = 0;
        bool ran = true;
        const long faultsBefore = MinorFaults();
        *cpu = bench::ThreadCpuSeconds(
            [&] {
                seconds = bench::CollectedIf(name, [&] { return Seconds(side.step); });
                return true;
            },
            &ran);
        *faults = static_cast<double>(MinorFaults() - faultsBefore);
        if (side.after)
            paintTimes.push_back(Seconds(side.after));
        failed = failed || !side.done();
        return seconds;
    };
    for (auto _ : state) {
        double mine = 0;
        double least = 0;
        double mineCpu = 0;
        double leastCpu = 0;
        double mineFaults = 0;
        double leastFaults = 0;
        if (ratios.size() % 2 == 0) {
            mine = once(views, "views", &mineCpu, &mineFaults);
            least = once(model, "model", &leastCpu, &leastFaults);
        } else {
            least = once(model, "model", &leastCpu, &leastFaults);
            mine = once(views, "views", &mineCpu, &mineFaults);
        }
        if (failed) {
            state.SkipWithError("a step did not do what it should");
            return;
        }
        state.SetIterationTime(mine);
        ratios.push_back(least > 0 ? mine / least : 0);
        viewTimes.push_back(mine);
        modelTimes.push_back(least);
        cpuRatios.push_back(leastCpu > 0 ? mineCpu / leastCpu : 0);
        viewCpuTimes.push_back(mineCpu);
        modelCpuTimes.push_back(leastCpu);
        viewFaults.push_back(mineFaults);
        modelFaults.push_back(leastFaults);
    }
    state.counters["ratio"] = bench::Median(ratios);
    state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["views_ms"] = 1e3 * bench::Median(viewTimes);
    state.counters["views_min_ms"] = 1e3 * *std::min_element(viewTimes.begin(), viewTimes.end());
    state.counters["views_max_ms"] = 1e3 * *std::max_element(viewTimes.begin(), viewTimes.end());
    state.counters["model_ms"] = 1e3 * bench::Median(modelTimes);
    state.counters["cpu_ratio"] = bench::Median(cpuRatios);
    state.counters["views_cpu_ms"] = 1e3 * bench::Median(viewCpuTimes);
    state.counters["model_cpu_ms"] = 1e3 * bench::Median(modelCpuTimes);
    state.counters["views_faults"] = bench::Median(viewFaults);
    state.counters["model_faults"] = bench::Median(modelFaults);
    if (!paintTimes.empty())
        state.counters["paint_ms"] = 1e3 * bench::Median(paintTimes);
}

// The case's size, its file, the program and a model document, each opened
// on the file; false when something could not be made.
struct Case
{
    explicit Case(benchmark::State& state) : elements(static_cast<int>(state.range(0))), path(Bench().files[elements])
    {
        if (!Bench().ok || !program.ok) {
            state.SkipWithError("the program or the generated files could not be made");
            return;
        }
        model.OnNewDocument();
        ok = true;
    }
    ~Case() { model.OnCloseDocument(); }

    bool Opened(const CDesignerDoc* doc) const
    {
        return doc != nullptr && doc->GetElementList().GetCount() >= elements;
    }
    bool OpenInProgram()
    {
        program.app->OpenDocumentFile(path);
        program.Quiet();
        return Opened(program.Document());
    }
    bool OpenModel() { return model.OnOpenDocument(path) == TRUE && Opened(&model); }

    int elements;
    QString path;
    Program program;
    CDesignerDoc model;
    bool ok = false;
};

CFormElement* FirstElement(const CDesignerDoc& doc)
{
    return doc.GetElementList().IsEmpty() ? nullptr : dynamic_cast<CFormElement*>(doc.GetElementList().GetHead());
}

// One element one cell down, as a key press moves it: a step to undo. Its
// top before, for the undo's check.
int MoveOne(CDesignerDoc& doc)
{
    CFormElement* element = FirstElement(doc);
    if (element == nullptr)
        return -1;
    const int top = element->GetDestRect().top;
    CDocChangeGuard change(&doc);
    element->MoveDest(0, doc.GetOutputPage()->GetCellHeight(), ElementMoveFlags::Left | ElementMoveFlags::Top, FALSE);
    return top;
}

bool IsAt(const CDesignerDoc& doc, int top)
{
    const CFormElement* element = FirstElement(doc);
    return element != nullptr && element->GetDestRect().top == top;
}

qsizetype Selected(const CDesignerDoc& doc)
{
    qsizetype count = 0;
    for (CObject* object : doc.GetElementList())
        count += static_cast<CFormElement*>(object)->IsSelected() ? 1 : 0;
    return count;
}

void SelectEveryElement(CDesignerDoc& doc, BOOL select)
{
    for (CObject* object : doc.GetElementList())
        static_cast<CFormElement*>(object)->Select(select);
}

void BM_OpenToQuiet(benchmark::State& state)
{
    Case c(state);
    if (!c.ok)
        return;
    TimePairs(state,
              {[&] {
                   c.program.frame->ExecuteCommand(ID_FILE_NEW);
                   c.program.Quiet();
                   return true;
               },
               [&] { c.OpenInProgram(); }, [&] { return c.Opened(c.program.Document()); }},
              {[&] { return c.model.OnNewDocument() == TRUE; }, [&] { c.model.OnOpenDocument(c.path); },
               [&] { return c.Opened(&c.model); }});
}

void BM_UndoOfAMove(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    int programTop = -1;
    int modelTop = -1;
    TimePairs(state,
              {[&] {
                   programTop = MoveOne(*c.program.Document());
                   c.program.Quiet();
                   return programTop >= 0 && c.program.Document()->CanUndo();
               },
               [&] { c.program.frame->ExecuteCommand(ID_EDIT_UNDO); },
               [&] { return c.Opened(c.program.Document()) && IsAt(*c.program.Document(), programTop); },
               [&] { c.program.Quiet(); }},
              {[&] {
                   modelTop = MoveOne(c.model);
                   return modelTop >= 0 && c.model.CanUndo();
               },
               [&] { c.model.OnEditUndo(); }, [&] { return c.Opened(&c.model) && IsAt(c.model, modelTop); }});
}

void BM_RedoOfAMove(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    // Where the element stands once moved: the redo's check.
    int programMoved = -1;
    int modelMoved = -1;
    TimePairs(state,
              {[&] {
                   CDesignerDoc& doc = *c.program.Document();
                   if (MoveOne(doc) < 0)
                       return false;
                   programMoved = FirstElement(doc)->GetDestRect().top;
                   c.program.frame->ExecuteCommand(ID_EDIT_UNDO);
                   c.program.Quiet();
                   return c.program.Document()->CanRedo() == TRUE;
               },
               [&] { c.program.frame->ExecuteCommand(ID_EDIT_REDO); },
               [&] { return c.Opened(c.program.Document()) && IsAt(*c.program.Document(), programMoved); },
               [&] { c.program.Quiet(); }},
              {[&] {
                   if (MoveOne(c.model) < 0)
                       return false;
                   modelMoved = FirstElement(c.model)->GetDestRect().top;
                   c.model.OnEditUndo();
                   return c.model.CanRedo() == TRUE;
               },
               [&] { c.model.OnEditRedo(); }, [&] { return c.Opened(&c.model) && IsAt(c.model, modelMoved); }});
}

// Undo of Select All + Delete with every branch of the explorer open: the
// undo reads the whole document back and the explorer opens each container
// again, which a tree of many top-level containers (one per 20 elements)
// shows if each is looked up among its siblings.
void BM_UndoWithBranchesOpen(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    auto* explorer = dynamic_cast<CExplorerPane*>(c.program.frame->GetExplorerPane());
    if (explorer == nullptr) {
        state.SkipWithError("no explorer");
        return;
    }
    const qsizetype count = c.model.GetElementList().GetCount();
    TimePairs(state,
              {[&] {
                   explorer->GetTree()->expandAll();
                   c.program.frame->ExecuteCommand(ID_EDIT_SELECT_ALL);
                   c.program.frame->ExecuteCommand(ID_EDIT_CLEAR);
                   c.program.Quiet();
                   return c.program.Document()->GetElementList().IsEmpty();
               },
               [&] { c.program.frame->ExecuteCommand(ID_EDIT_UNDO); },
               [&] { return c.program.Document()->GetElementList().GetCount() == count; }, [&] { c.program.Quiet(); }},
              {[&] {
                   SelectEveryElement(c.model, TRUE);
                   CDocChangeGuard change(&c.model);
                   c.model.DeleteSelectedElements();
                   return c.model.GetElementList().IsEmpty();
               },
               [&] { c.model.OnEditUndo(); }, [&] { return c.model.GetElementList().GetCount() == count; }});
}

void BM_SelectAll(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    TimePairs(state,
              {[&] {
                   c.program.frame->ExecuteCommand(ID_EDIT_SELECT_NONE);
                   c.program.Quiet();
                   return Selected(*c.program.Document()) == 0;
               },
               [&] { c.program.frame->ExecuteCommand(ID_EDIT_SELECT_ALL); },
               [&] { return Selected(*c.program.Document()) == c.program.Document()->GetElementList().GetCount(); },
               [&] { c.program.Quiet(); }},
              {[&] {
                   SelectEveryElement(c.model, FALSE);
                   return true;
               },
               [&] { SelectEveryElement(c.model, TRUE); },
               [&] { return Selected(c.model) == c.model.GetElementList().GetCount(); }});
}

// Select All then a command that takes every element away (Delete, Cut),
// beside modelStep on the model with every element selected; undo brings
// the elements back between pairs.
void TimeRemovalOfEverything(benchmark::State& state, UINT command, const std::function<void(CDesignerDoc&)>& modelStep)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    TimePairs(state,
              {[&] {
                   CDesignerDoc* doc = c.program.Document();
                   if (doc->GetElementList().IsEmpty())
                       c.program.frame->ExecuteCommand(ID_EDIT_UNDO);
                   c.program.frame->ExecuteCommand(ID_EDIT_SELECT_ALL);
                   c.program.Quiet();
                   return c.Opened(doc);
               },
               [&] { c.program.frame->ExecuteCommand(command); },
               [&] { return c.program.Document()->GetElementList().IsEmpty(); }, [&] { c.program.Quiet(); }},
              {[&] {
                   if (c.model.GetElementList().IsEmpty())
                       c.model.OnEditUndo();
                   SelectEveryElement(c.model, TRUE);
                   return c.Opened(&c.model);
               },
               [&] { modelStep(c.model); }, [&] { return c.model.GetElementList().IsEmpty(); }});
}

void BM_Delete(benchmark::State& state)
{
    TimeRemovalOfEverything(state, ID_EDIT_CLEAR, [](CDesignerDoc& doc) {
        CDocChangeGuard change(&doc);
        doc.DeleteSelectedElements();
    });
}

// The model's cut copies the selection as the output pane does.
void BM_Cut(benchmark::State& state)
{
    TimeRemovalOfEverything(state, ID_EDIT_CUT, [](CDesignerDoc& doc) {
        const std::vector<CFormElement*> selected = CServerItem::SelectedElements(doc);
        CServerItem(&doc, CServerItem::DestFormat, selected, selected.back()).CopyToClipboard();
        CDocChangeGuard change(&doc);
        doc.DeleteSelectedElements();
    });
}

// Select All, Copy, then Paste: the document's every element pasted into
// it again, beside the same paste on the model alone. Undo takes the paste
// back between pairs; the copy is made again before each paste (untimed).
void BM_Paste(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    const qsizetype programOpened = c.program.Document()->GetElementList().GetCount();
    const qsizetype modelOpened = c.model.GetElementList().GetCount();
    // Every element comes again.
    const auto pastedAll = [](const CDesignerDoc& doc, qsizetype opened) {
        return doc.GetElementList().GetCount() == 2 * opened;
    };
    bool modelPasted = false;
    std::unique_ptr<QMimeData> copied;
    TimePairs(state,
              {[&] {
                   if (c.program.Document()->GetElementList().GetCount() != programOpened)
                       c.program.frame->ExecuteCommand(ID_EDIT_UNDO);
                   c.program.frame->ExecuteCommand(ID_EDIT_SELECT_ALL);
                   c.program.frame->ExecuteCommand(ID_EDIT_COPY);
                   c.program.Quiet();
                   return c.program.Document()->GetElementList().GetCount() == programOpened;
               },
               [&] { c.program.frame->ExecuteCommand(ID_EDIT_PASTE); },
               [&] { return pastedAll(*c.program.Document(), programOpened); }, [&] { c.program.Quiet(); }},
              {[&] {
                   if (c.model.GetElementList().GetCount() != modelOpened)
                       c.model.OnEditUndo();
                   SelectEveryElement(c.model, FALSE);
                   copied = CopyOfEveryElement(c.model);
                   return copied != nullptr && c.model.GetElementList().GetCount() == modelOpened;
               },
               [&] { modelPasted = PasteIntoModel(c.model, copied.get()); },
               [&] { return modelPasted && pastedAll(c.model, modelOpened); }});
}

void BM_PasteBesideAChild(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    auto* pane = dynamic_cast<CDesignView*>(c.program.frame->GetPaneView(1));
    CFormElement* programCurrent = FirstElement(*c.program.Document());
    CFormElement* modelCurrent = FirstElement(c.model);
    if (pane == nullptr || programCurrent == nullptr || !programCurrent->HasParent() || modelCurrent == nullptr) {
        state.SkipWithError("the document read from its file does not start with a child");
        return;
    }
    const qsizetype programOpened = c.program.Document()->GetElementList().GetCount();
    const qsizetype modelOpened = c.model.GetElementList().GetCount();
    const auto pastedAll = [](const CDesignerDoc& doc, qsizetype opened) {
        return doc.GetElementList().GetCount() == 2 * opened;
    };
    bool modelPasted = false;
    std::unique_ptr<QMimeData> copied;
    TimePairs(state,
              {[&] {
                   if (c.program.Document()->GetElementList().GetCount() != programOpened)
                       c.program.frame->ExecuteCommand(ID_EDIT_UNDO);
                   programCurrent = FirstElement(*c.program.Document());
                   pane->setFocus();
                   pane->SetCurrentElement(programCurrent, TRUE);
                   c.program.frame->ExecuteCommand(ID_EDIT_SELECT_ALL);
                   c.program.frame->ExecuteCommand(ID_EDIT_COPY);
                   c.program.Quiet();
                   return pane->GetCurrentElement() == programCurrent
                          && c.program.Document()->GetElementList().GetCount() == programOpened;
               },
               [&] { c.program.frame->ExecuteCommand(ID_EDIT_PASTE); },
               [&] { return pastedAll(*c.program.Document(), programOpened); }, [&] { c.program.Quiet(); }},
              {[&] {
                   if (c.model.GetElementList().GetCount() != modelOpened)
                       c.model.OnEditUndo();
                   modelCurrent = FirstElement(c.model);
                   SelectEveryElement(c.model, FALSE);
                   copied = CopyOfEveryElement(c.model);
                   return copied != nullptr && c.model.GetElementList().GetCount() == modelOpened;
               },
               [&] {
                   CDocChangeGuard change(&c.model);
                   CServerItem item(&c.model);
                   item.SetWithChildren(TRUE);
                   modelPasted = item.LoadFromDataObject(copied.get());
                   const std::vector<CFormElement*> pasted = item.TakeElements(TRUE);
                   CHintBatch batch(&c.model, qsizetype(pasted.size()));
                   for (CFormElement* element : CServerItem::AddToDocument(c.model, pasted, modelCurrent))
                       element->Select(TRUE);
               },
               [&] { return modelPasted && pastedAll(c.model, modelOpened); }});
}

// The document closed with its views open, as the program closes it on
// exit (the views let go, the document closed and destroyed, the frame
// gone), beside the same document opened on the model alone and closed.
// Each pair opens both again (untimed); a document kept open meanwhile
// holds the master lists, so neither close writes them.
void BM_Close(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    if (!Bench().ok) {
        state.SkipWithError("the generated files could not be made");
        return;
    }
    const QString path = Bench().files[elements];
    CDesignerDoc keeper;
    keeper.OnNewDocument();
    const auto opened = [elements](const CDesignerDoc* doc) {
        return doc != nullptr && doc->GetElementList().GetCount() >= elements;
    };
    std::unique_ptr<Program> program;
    std::unique_ptr<CDesignerDoc> model;
    TimePairs(state,
              {[&] {
                   program.reset();
                   program = std::make_unique<Program>();
                   if (!program->ok)
                       return false;
                   program->app->OpenDocumentFile(path);
                   program->Quiet();
                   return opened(program->Document());
               },
               [&] { program->app->GetDocTemplate()->CloseAll(); },
               [&] { return program->app->GetDocument() == nullptr; }},
              {[&] {
                   model = std::make_unique<CDesignerDoc>();
                   return model->OnOpenDocument(path) == TRUE && opened(model.get());
               },
               [&] {
                   model->OnCloseDocument();
                   model.reset();
               },
               [&] { return model == nullptr; }});
    program.reset();
    keeper.OnCloseDocument();
}

// Replace All of "n5" by "m5" over every element, each described as holding
// it (untimed, before the pairs), through the real frame's find dialog
// (shown, as Edit > Find shows it; No to the question at the end), beside
// the same replacements on the model alone in one change. Undo puts the
// descriptions back between pairs.
constexpr const char* kFound = "n5";

qsizetype Holding(const CDesignerDoc& doc, const QString& text)
{
    qsizetype count = 0;
    for (CObject* object : doc.GetElementList())
        count += static_cast<CFormElement*>(object)->Find(text) ? 1 : 0;
    return count;
}

void DescribeEveryElement(CDesignerDoc& doc)
{
    CDocChangeGuard change(&doc);
    int i = 0;
    for (CObject* object : doc.GetElementList()) {
        auto* element = static_cast<CFormElement*>(object);
        element->SetAutoDescription(FALSE);
        CFormElement::SetDescription(QStringLiteral("Item %1 n5").arg(i++), element);
    }
}

void BM_ReplaceAll(benchmark::State& state)
{
    Case c(state);
    if (!c.ok || !c.OpenInProgram() || !c.OpenModel())
        return;
    auto* prompts = dynamic_cast<ScriptedPromptService*>(&Prompts());
    const QString found = QString::fromLatin1(kFound);
    const QString replaced = QStringLiteral("m5");
    DescribeEveryElement(*c.program.Document());
    c.program.Quiet();
    DescribeEveryElement(c.model);
    const qsizetype programHits = Holding(*c.program.Document(), found);
    const qsizetype modelHits = Holding(c.model, found);
    if (prompts == nullptr) {
        state.SkipWithError("the question at the end would wait for a user");
        return;
    }
    if (programHits < c.elements || modelHits < c.elements) {
        state.SkipWithError("nothing to replace");
        return;
    }
    CFindReplaceDlg* dialog = nullptr;
    TimePairs(state,
              {[&] {
                   CDesignerDoc* doc = c.program.Document();
                   if (Holding(*doc, found) != programHits)
                       c.program.frame->ExecuteCommand(ID_EDIT_UNDO);
                   c.program.frame->ShowFindReplace(doc);
                   dialog = dynamic_cast<CFindReplaceDlg*>(c.program.frame->FindDialog());
                   prompts->AnswerMessageBox(IDNO);
                   c.program.Quiet();
                   return dialog != nullptr && Holding(*doc, found) == programHits;
               },
               [&] { dialog->Search().ReplaceAll(found, replaced); },
               [&] { return Holding(*c.program.Document(), found) == 0 && prompts->PendingAnswers() == 0; },
               [&] { c.program.Quiet(); }},
              {[&] {
                   if (Holding(c.model, found) != modelHits)
                       c.model.OnEditUndo();
                   return Holding(c.model, found) == modelHits;
               },
               [&] {
                   CDocChangeGuard change(&c.model);
                   for (CObject* object : c.model.GetElementList())
                       static_cast<CFormElement*>(object)->Replace(found, replaced);
               },
               [&] { return Holding(c.model, found) == 0; }});
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("elements");
    for (int n : kSizes)
        b->Arg(n);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

} // namespace

BENCHMARK(BM_OpenToQuiet)->Apply(Sizes);
BENCHMARK(BM_UndoOfAMove)->Apply(Sizes);
BENCHMARK(BM_RedoOfAMove)->Apply(Sizes);
BENCHMARK(BM_UndoWithBranchesOpen)->Apply(Sizes);
BENCHMARK(BM_SelectAll)->Apply(Sizes);
BENCHMARK(BM_Delete)->Apply(Sizes);
BENCHMARK(BM_Cut)->Apply(Sizes);
BENCHMARK(BM_Paste)->Apply(Sizes);
BENCHMARK(BM_PasteBesideAChild)->Apply(Sizes);
BENCHMARK(BM_Close)->Apply(Sizes);
BENCHMARK(BM_ReplaceAll)->Apply(Sizes);

int main(int argc, char** argv)
{
    return bench::RunWithQApplication(argc, argv);
}
