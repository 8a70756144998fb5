#pragma once
// The designer started as the user starts it, in the desktop lane, with the
// help file given; its main window active.

#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/tests/AppTestEnvironment.h"
#include "tests/support/DesktopLane.h"

#include <gtest/gtest.h>

#include <memory>

class DesignerOnTheDesktop : public ::testing::Test
{
protected:
    // arguments: after /NoSplash (a document to open); libraryFolder: where
    // the host access library is looked for, none by default.
    void Start(const QString& helpFile, const QStringList& arguments = {}, const QString& libraryFolder = {})
    {
        ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
        CWVDDesignerApp::Environment e;
        e.helpFile = helpFile;
        e.serverLibraryFolders = libraryFolder.isEmpty() ? QStringList{} : QStringList{libraryFolder};
        app = std::make_unique<CWVDDesignerApp>(e);
        ASSERT_TRUE(app->InitInstance(QStringList{QStringLiteral("/NoSplash")} + arguments));
        ASSERT_NE(app->GetMainFrame(), nullptr);
        ASSERT_TRUE(WaitUntilActive(app->GetMainFrame()));
    }
    void TearDown() override
    {
        if (app && app->GetMainFrame() != nullptr)
            app->GetMainFrame()->close();
        if (app)
            app->ExitInstance();
    }

    AppTestEnvironment env;
    std::unique_ptr<CWVDDesignerApp> app;
};
