// Find Next over a document of 10,000 top-level Text elements, with the text
// only the last one holds, beside a plain loop asking the same texts (each
// element's description, then its text) in the same order for it. "ratio" is the search over the loop, pair by pair (see
// PairedRuns.h). Run pinned, e.g. taskset -c 6,7.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/elements/FormTextElement.h"
#include "designer/views/find/FindReplaceSearch.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/GeneratedDocument.h"
#include "bench/PairedRuns.h"
#include "bench/QtBenchMain.h"

namespace {

constexpr int kElements = 10000;

struct TextDocument
{
    TextDocument()
    {
        SetUpBenchModel(folder, preferences, 64);
        doc.OnNewDocument();
        AddGeneratedElements(doc, kElements, 0, {FormElementType::Text});
    }

    QTemporaryDir folder;
    CPreferences preferences;
    CDesignerDoc doc;
};

// Gone before the application is.
std::unique_ptr<TextDocument>& Texts()
{
    static std::unique_ptr<TextDocument> texts;
    return texts;
}

void BM_FindNextAgainstPlainLoop(benchmark::State& state)
{
    if (!Texts())
        Texts() = std::make_unique<TextDocument>();
    TextDocument& texts = *Texts();
    SetPreferences(&texts.preferences);
    CFindReplaceSearch search;
    search.SetDocument(&texts.doc);
    search.RebuildElementList();

    // The walk's elements and the texts Find asks of each, in the walk's
    // order.
    const std::vector<CFormElement*> elements = search.GetElementList();
    QStringList descriptions;
    QStringList bodies;
    for (const CFormElement* element : elements) {
        descriptions << element->GetDescription();
        const auto* text = dynamic_cast<const CFormTextElement*>(element);
        bodies << (text != nullptr ? text->GetText() : QString());
    }
    // The last Text element's text (an Output element may come after it).
    QString wanted;
    for (qsizetype i = bodies.size() - 1; i >= 0 && wanted.isEmpty(); --i)
        wanted = bodies[i];
    qsizetype expected = -1;
    for (qsizetype i = 0; i < descriptions.size() && expected < 0; ++i)
        if (descriptions[i].contains(wanted) || bodies[i].contains(wanted))
            expected = i;

    if (wanted.isEmpty()) {
        state.SkipWithError("no Text element");
        return;
    }
    const bool ran = bench::RunPaired(
        state, [&] { return search.FindNext(wanted) && search.GetCurrentElement() == elements[size_t(expected)]; },
        [&] {
            qsizetype hit = -1;
            for (qsizetype i = 0; i < descriptions.size() && hit < 0; ++i)
                if (descriptions[i].contains(wanted, Qt::CaseSensitive)
                    || bodies[i].contains(wanted, Qt::CaseSensitive))
                    hit = i;
            benchmark::DoNotOptimize(hit);
            return hit == expected;
        },
        [&] { search.RebuildElementList(); });
    if (ran)
        state.counters["elements"] = static_cast<double>(elements.size());
}

} // namespace

BENCHMARK(BM_FindNextAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return bench::RunWithQApplication(argc, argv, [] { Texts().reset(); });
}
