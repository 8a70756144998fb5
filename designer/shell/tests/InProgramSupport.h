#pragma once
// What the tests of the program in use share: the sample document they
// open, the program's environment with the host access library looked for
// in the test's own folder (which holds none), and a document's elements.

#include "designer/document/DesignerDoc.h"
#include "designer/elements/FormElement.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>

inline const QString kSampleDocument = QStringLiteral(KWVD_SOURCE_DIR "/samples/sample.wvd");

inline CWVDDesignerApp::Environment QuietEnvironment(const AppTestEnvironment& env)
{
    CWVDDesignerApp::Environment e;
    e.serverLibraryFolders = QStringList{env.folder.path()};
    return e;
}

// A set, so that a test finds what a step added by comparing two of them.
inline std::set<CFormElement*> Elements(const CDesignerDoc& doc)
{
    std::set<CFormElement*> set;
    for (CObject* object : doc.GetElementList())
        set.insert(static_cast<CFormElement*>(object));
    return set;
}

// The part of the document's tree that picked selects, one line an element
// as line writes it, indented by how many picked elements stand above it,
// each container's children in document order.
inline QStringList PickedTreeLines(const CDesignerDoc& doc, const std::function<bool(const CFormElement*)>& picked,
                                   const std::function<QString(const CFormElement*)>& line)
{
    QStringList lines;
    std::function<void(const CFormElement*, int)> add = [&](const CFormElement* parent, int depth) {
        for (CObject* object : doc.GetElementList()) {
            auto* element = static_cast<CFormElement*>(object);
            if (element->GetParent() != parent)
                continue;
            const bool in = picked(element);
            if (in)
                lines << QString(depth * 2, u' ') + line(element);
            add(element, in ? depth + 1 : depth);
        }
    };
    add(nullptr, 0);
    return lines;
}
