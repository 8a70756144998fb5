#pragma once
// A document's update hints as a test hears them, by name: a failing check
// reads "SelectionChanged for 0x…", not a number. HintRecorder listens where
// the main frame does (every hint, and the sender of a selection);
// HintRecordingView hears what a view of the document hears. Neither owns
// the document; each leaves it when it goes.

#include "designer/document/DesignerDoc.h"
#include "platform/framework/View.h"

#include <algorithm>
#include <ostream>
#include <vector>

// A hint number that prints as its name. Made from DocumentHint's names, so
// an expected list reads {DocumentHint::ElementAdded, ...}.
struct NamedHint
{
    NamedHint(LPARAM value) : number(static_cast<int>(value)) {}

    int number;

    friend bool operator==(NamedHint, NamedHint) = default;
};

inline void PrintTo(NamedHint hint, std::ostream* os)
{
    *os << DocumentHintName(hint.number).toStdString();
}

// One hint heard, with the element that travelled with it.
struct HeardHint
{
    NamedHint hint;
    const CObject* element = nullptr;

    friend bool operator==(const HeardHint&, const HeardHint&) = default;
};

inline void PrintTo(const HeardHint& heard, std::ostream* os)
{
    PrintTo(heard.hint, os);
    *os << " for " << static_cast<const void*>(heard.element);
}

// What was heard, in order.
class HeardHints
{
public:
    std::vector<HeardHint> heard;

    std::vector<NamedHint> Hints() const
    {
        std::vector<NamedHint> hints;
        for (const HeardHint& h : heard)
            hints.push_back(h.hint);
        return hints;
    }

    bool Saw(NamedHint hint) const
    {
        return std::any_of(heard.begin(), heard.end(), [&](const HeardHint& h) { return h.hint == hint; });
    }

    int Count(NamedHint hint) const
    {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [&](const HeardHint& h) { return h.hint == hint; }));
    }

    // The element of every hint of that kind, in order.
    std::vector<const CObject*> ElementsOf(NamedHint hint) const
    {
        std::vector<const CObject*> elements;
        for (const HeardHint& h : heard)
            if (h.hint == hint)
                elements.push_back(h.element);
        return elements;
    }

    void Clear() { heard.clear(); }
};

class HintRecorder : public DocumentChangeListener, public HeardHints
{
public:
    HintRecorder() = default;
    // Listens to the document until the recorder goes.
    explicit HintRecorder(CDesignerDoc& doc) : m_doc(&doc) { doc.AddChangeListener(this); }
    ~HintRecorder() override
    {
        if (m_doc != nullptr)
            m_doc->RemoveChangeListener(this);
    }
    HintRecorder(const HintRecorder&) = delete;
    HintRecorder& operator=(const HintRecorder&) = delete;

    void OnDocumentChanged(LPARAM hint, const void* sender, CObject* element) override
    {
        heard.push_back({hint, element});
        senders.push_back(sender);
    }

    void Clear()
    {
        heard.clear();
        senders.clear();
    }

    // The sender of every hint of that kind, in order.
    std::vector<const void*> SendersOf(NamedHint hint) const
    {
        std::vector<const void*> found;
        for (size_t i = 0; i < heard.size(); ++i)
            if (heard[i].hint == hint)
                found.push_back(senders[i]);
        return found;
    }

    // The sender of each hint heard, beside heard.
    std::vector<const void*> senders;

private:
    CDesignerDoc* m_doc = nullptr;
};

class HintRecordingView : public CView, public HeardHints
{
public:
    HintRecordingView() = default;
    explicit HintRecordingView(CDocument& doc) { doc.AddView(this); }

    void OnUpdate(CView*, LPARAM hint, CObject* element) override { heard.push_back({hint, element}); }
};
