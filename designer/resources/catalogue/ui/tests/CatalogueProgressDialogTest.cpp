// The refresh window on real widgets: stalled stores no longer hold the
// designer, Cancel ends the refresh where it stands, and a quick refresh
// shows no window at all.

#include "designer/resources/catalogue/ui/CatalogueProgressDialog.h"
#include "designer/document/DesignerDoc.h"
#include "designer/document/XmlHttp.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/catalogue/CatalogueStrings.h"
#include "designer/resources/catalogue/DocStoreManager.h"
#include "tests/fakes/dorrel/FakeDorrelServer.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using fakes::DorrelAnswer;
using fakes::FakeDorrelServer;

QProgressDialog* ProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget);
            dialog && dialog->objectName() == QStringLiteral("CatalogueProgress") && dialog->isVisible())
            return dialog;
    return nullptr;
}

class CatalogueProgressDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterCatalogueStrings();
        prefs.DorrelAddress = QString::fromStdString(server.BaseUrl());
        previousPrefs = SetPreferences(&prefs);
        previousRequests = SetCatalogueRequests(std::make_shared<CatalogueProgressDialog>());
        for (const char* name : {"One", "Two", "Three"})
            server.AddStore({name, "", "", ""});
    }

    void TearDown() override
    {
        SetCatalogueRequests(previousRequests);
        SetPreferences(previousPrefs);
    }

    // Polls the shown window while the refresh runs in its own loop;
    // act returns true once it is done with the window.
    void WhileRefreshing(const std::function<bool(QProgressDialog&)>& act)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QProgressDialog* dialog = ProgressWindow(); dialog && act(*dialog))
                poll.stop();
        });
        poll.start(10);
        refreshed = manager.RefreshStores() != FALSE;
    }

    FakeDorrelServer server;
    ScopedPromptAnswers prompts;
    CPreferences prefs;
    CPreferences* previousPrefs = nullptr;
    std::shared_ptr<CatalogueRequests> previousRequests;
    CDesignerDoc doc;
    CDocStoreManager manager{&doc};
    bool refreshed = false;
};

TEST_F(CatalogueProgressDialogTest, CancelWhileAStoreStallsEndsTheRefreshThere)
{
    ASSERT_TRUE(manager.RefreshStores());
    ASSERT_EQ(manager.GetStores().size(), 3u);
    for (const char* name : {"One", "Two", "Three"})
        server.Script(server.DetailsPath(name), DorrelAnswer::Stall());

    QString label;
    WhileRefreshing([&](QProgressDialog& dialog) {
        label = dialog.labelText();
        QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR));
        dialog.grab().save(QStringLiteral(KWVD_SCREENSHOT_DIR "/catalogue-progress.png"));
        QPushButton* cancel = dialog.findChild<QPushButton*>();
        if (cancel == nullptr)
            return false;
        cancel->click();
        return true;
    });

    EXPECT_FALSE(refreshed);
    EXPECT_EQ(label, QStringLiteral("Reading store One (2 of 4)..."));
    // The stalled first store was the last one asked.
    EXPECT_EQ(server.RequestPaths(),
              (std::vector<std::string>{"/docStore/store/", "/docStore/store/One/docTypeKey/",
                                        "/docStore/store/Two/docTypeKey/", "/docStore/store/Three/docTypeKey/",
                                        "/docStore/store/", "/docStore/store/One/docTypeKey/"}));
    EXPECT_TRUE(prompts->Recorded().empty());
    EXPECT_EQ(manager.GetStores().size(), 3u);
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(CatalogueProgressDialogTest, StalledStoresEndAtTheirTimeOutWithOneMessage)
{
    HttpLimits shortWait;
    // Long enough for the window to show at each store.
    shortWait.totalTimeoutMs = 3 * CatalogueProgressDialog::kShowAfterMs;
    const HttpLimits before = SetHttpLimits(shortWait);
    for (const char* name : {"One", "Two", "Three"})
        server.Script(server.DetailsPath(name), DorrelAnswer::Stall());

    std::vector<QString> labels;
    WhileRefreshing([&](QProgressDialog& dialog) {
        if (labels.empty() || labels.back() != dialog.labelText())
            labels.push_back(dialog.labelText());
        return false;
    });
    SetHttpLimits(before);

    EXPECT_TRUE(refreshed);
    ASSERT_EQ(prompts->Recorded().size(), 1u);
    EXPECT_TRUE(prompts->Recorded()[0].text.startsWith(QStringLiteral("Failed to retrieve the details of 3 stores")));
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("Reading store One (2 of 4)..."),
                                            QStringLiteral("Reading store Two (3 of 4)..."),
                                            QStringLiteral("Reading store Three (4 of 4)...")}));
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(CatalogueProgressDialogTest, AQuickRefreshShowsNoWindow)
{
    bool shown = false;
    WhileRefreshing([&](QProgressDialog&) { return shown = true; });
    EXPECT_TRUE(refreshed);
    EXPECT_FALSE(shown);
    EXPECT_EQ(manager.GetStores().size(), 3u);
}

} // namespace
