// The element property sheet opened on one element after another, beside a
// kept tool window holding the same widgets (the pages of the elements'
// kind) whose values are filled anew for each next element and painted:
// what a change of selection costs over the least work that shows a page
// for an element. Both windows are pinned, as a user keeps the sheet open
// while clicking through elements: an unpinned one hides when another
// window becomes active, and a hidden window paints nothing. The
// description history holds twenty entries, as after some use. Each
// selection pair is twenty changes of selection against twenty fillings.
#include "designer/views/pages/ElementPropPage.h"
#include "designer/views/pages/ElementPropertySheet.h"
#include "designer/views/pages/GeneralPropPage.h"
#include "designer/views/pages/ui/ElementPropPageView.h"
#include "designer/views/pages/ui/ElementPropertySheetWnd.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/NullDesignFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

#include "bench/GeneratedDocument.h"
#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

namespace {

constexpr int kSelections = 20;

struct Bench
{
    Bench()
    {
        qputenv("KWVD_REGISTRY_DIR", registry.path().toLocal8Bit());
        kwvd::RegistryStore& store = kwvd::RegistryStore::Instance();
        const auto key = store.CreateKey(kwvd::RegistryRoot::CurrentUser,
                                         kwvd::ApplicationKeyPath(u"KWVD Designer") + u'\\'
                                             + QString::fromLatin1(CGeneralPropPage::DescriptionHistoryKey));
        for (int i = 0; key && i < 20; ++i)
            store.WriteValue(*key, QStringLiteral("SearchString%1").arg(i),
                             kwvd::RegistryValue::Text(QStringLiteral("Description number %1").arg(i)));

        SetUpBenchModel(folder, preferences, 0);
        doc.OnNewDocument();
        AddGeneratedElements(doc, 2, 0, {FormElementType::Text});
        for (CObject* object : doc.GetElementList()) {
            if (auto* element = dynamic_cast<CFormElement*>(object))
                elements.push_back(element);
        }

        opened = CElementPropertySheetWnd::Create(&frame, nullptr);
        kept = CElementPropertySheetWnd::Create(&frame, nullptr);
        opened->TogglePin();
        kept->TogglePin();
        opened->SetElement(elements[0]);
        opened->ShowSheet();
        kept->SetElement(elements[0]);
        kept->ShowSheet();
        // Every page of the kept window gets its view, as a user who looked
        // at each page has.
        for (CElementPropertySheet* sheet : {opened.get(), kept.get()}) {
            for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
                sheet->SetActivePageIndex(i);
        }
        QCoreApplication::processEvents();
    }

    bool Shown() const { return opened->GetWindow()->IsVisible() && kept->GetWindow()->IsVisible(); }

    bool Select()
    {
        for (int i = 0; i < kSelections; ++i) {
            opened->SetElement(elements[++next % elements.size()]);
            QCoreApplication::processEvents();
        }
        return Shown();
    }

    bool Refresh()
    {
        for (int i = 0; i < kSelections; ++i) {
            CFormElement* element = elements[++nextKept % elements.size()];
            auto* window = static_cast<CElementPropertySheetWnd*>(kept->GetWindow());
            // The shown page is filled; the others are when they are shown.
            const int page = kept->GetActiveIndex();
            if (auto* view = static_cast<CElementPropPageView*>(window->PageView(page))) {
                element->UpdatePage(*kept->GetPage(page)->GetRecord());
                kept->GetPage(page)->UpdateData(false);
                view->Show();
            }
            QCoreApplication::processEvents();
        }
        return Shown();
    }

    QTemporaryDir registry;
    QTemporaryDir folder;
    CPreferences preferences;
    CDesignerDoc doc;
    NullDesignFrame frame;
    std::vector<CFormElement*> elements;
    std::unique_ptr<CElementPropertySheet> opened;
    std::unique_ptr<CElementPropertySheet> kept;
    size_t next = 0;
    size_t nextKept = 0;
};

// Its widgets go before the application does.
std::unique_ptr<Bench> g_bench;

void BM_SheetOnAnElementAgainstAKeptWindow(benchmark::State& state)
{
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    Bench& bench = *g_bench;
    if (bench.elements.size() < 2) {
        state.SkipWithError("the document has no elements");
        return;
    }
    bench::RunPaired(
        state, [&bench] { return bench.Select(); }, [&bench] { return bench.Refresh(); });
}

BENCHMARK(BM_SheetOnAnElementAgainstAKeptWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithQApplication(argc, argv, [] { g_bench.reset(); });
}
