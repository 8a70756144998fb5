// The explorer's tree filled from a flat document (top-level Text elements,
// one of them selected) and painted, beside a plain QTreeWidget given the
// same root, labels and pictures and painted the same way. Both are shown
// offscreen; "ratio" is the fill over the plain widget, pair by pair (see
// PairedRuns.h). Run pinned, e.g. taskset -c 6,7.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormTextElement.h"
#include "designer/views/explorer/ExplorerPictures.h"
#include "designer/views/explorer/ExplorerTreeCtrl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <memory>

#include "bench/GeneratedDocument.h"
#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

namespace {

struct FlatDocument
{
    explicit FlatDocument(int count) : elements(count)
    {
        SetUpBenchModel(folder, preferences, 64);
        doc.OnNewDocument();
        doc.SetTitle(QStringLiteral("Flat"));
        AddGeneratedElements(doc, count, 0, {FormElementType::Text});
        // The caret lands half way down during the fill.
        int middle = count / 2;
        for (CObject* object : doc.GetElementList())
            if (middle-- == 0)
                dynamic_cast<CFormElement*>(object)->Select(TRUE);
    }

    int elements;
    QTemporaryDir folder;
    CPreferences preferences;
    CDesignerDoc doc;
};

// One document at a time, each with its preferences the model's while it
// lives and goes; gone before the application is.
std::unique_ptr<FlatDocument>& Kept()
{
    static std::unique_ptr<FlatDocument> kept;
    return kept;
}

void Drop()
{
    std::unique_ptr<FlatDocument>& kept = Kept();
    if (!kept)
        return;
    SetPreferences(&kept->preferences);
    kept.reset();
    SetPreferences(nullptr);
}

FlatDocument& Document(int elements)
{
    std::unique_ptr<FlatDocument>& kept = Kept();
    if (!kept || kept->elements != elements) {
        Drop();
        kept = std::make_unique<FlatDocument>(elements);
    }
    SetPreferences(&kept->preferences);
    return *kept;
}

void BM_ExplorerFillAgainstPlainTree(benchmark::State& state)
{
    FlatDocument& flat = Document(static_cast<int>(state.range(0)));
    const std::vector<QIcon> images = LoadExplorerImageList(PictureColours::Sixteen);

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
    return bench::RunWithQApplication(argc, argv, [] { Drop(); });
}
