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
