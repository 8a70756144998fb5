// The explorer's tree filled from a flat document (top-level Text elements,
// one of them selected) and painted, beside a plain QTreeWidget given the
// same root, labels and pictures and painted the same way. Both are shown
// offscreen; "ratio" is the fill over the plain widget, pair by pair (see
// PairedRuns.h). Run pinned, e.g. taskset -c 6,7.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormTextElement.h"
#include "designer/views/explorer/ExplorerIcons.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <map>
#include <memory>

#include "bench/GeneratedDocument.h"
#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

namespace {

struct FlatDocument
{
    explicit FlatDocument(int elements)
    {
        SetUpBenchModel(folder, preferences, 64);
        doc.OnNewDocument();
        doc.SetTitle(QStringLiteral("Flat"));
        AddGeneratedElements(doc, elements, 0, {FormElementType::Text});
        // The caret lands half way down during the fill.
        int middle = elements / 2;
        for (CObject* object : doc.GetElementList())
            if (middle-- == 0)
                dynamic_cast<CFormElement*>(object)->Select(TRUE);
    }

    QTemporaryDir folder;
    CPreferences preferences;
    CDesignerDoc doc;
};

// Gone before the application is.
std::map<int, std::unique_ptr<FlatDocument>>& Documents()
{
    static std::map<int, std::unique_ptr<FlatDocument>> documents;
    return documents;
}

FlatDocument& Document(int elements)
{
    auto& made = Documents()[elements];
    if (!made)
        made = std::make_unique<FlatDocument>(elements);
    SetPreferences(&made->preferences);
    return *made;
}

void BM_ExplorerFillAgainstPlainTree(benchmark::State& state)
{
    FlatDocument& flat = Document(static_cast<int>(state.range(0)));
    const std::vector<QIcon> images = LoadExplorerImageList(IDB_EXPLORER_IMAGES);

    CExplorerTreeCtrl explorer;
    explorer.SetImageList(images);
    explorer.resize(300, 600);
    explorer.show();

    // The plain widget's items: the explorer's own labels and pictures.
    QStringList labels;
    std::vector<int> pictures;
    for (CObject* object : flat.doc.GetElementList()) {
        auto* element = dynamic_cast<CFormElement*>(object);
        labels << element->GetDescription();
        pictures.push_back(GetElementIcon(element->GetType(), false));
    }
    QTreeWidget plain;
    plain.setHeaderHidden(true);
    plain.setIconSize(QSize(16, 16));
    plain.resize(300, 600);
    plain.show();

    const bool ran = bench::RunPaired(
        state,
        [&] {
            explorer.SetRedraw(FALSE);
            if (!flat.doc.FillExplorerTree(explorer))
                return false;
            explorer.Expand(explorer.GetRootItem(), TRUE);
            explorer.SetRedraw(TRUE);
            explorer.repaint();
            return explorer.GetCaretItem() != nullptr;
        },
        [&] {
            auto* root = new QTreeWidgetItem(QStringList{flat.doc.GetTitle()});
            root->setIcon(0, images[size_t(GetElementIcon(0, true))]);
            plain.addTopLevelItem(root);
            for (qsizetype i = 0; i < labels.size(); ++i) {
                auto* item = new QTreeWidgetItem(root, QStringList{labels[i]});
                item->setIcon(0, images[size_t(pictures[size_t(i)])]);
            }
            root->setExpanded(true);
            plain.repaint();
            return plain.topLevelItem(0)->childCount() == labels.size();
        },
        [&] {
            explorer.DeleteAllItems();
            plain.clear();
        });
    if (ran)
        state.counters["elements"] = static_cast<double>(labels.size());
}

} // namespace

BENCHMARK(BM_ExplorerFillAgainstPlainTree)
    ->ArgName("elements")
    ->Arg(10000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::RunWithQApplication(argc, argv, [] { Documents().clear(); });
}
