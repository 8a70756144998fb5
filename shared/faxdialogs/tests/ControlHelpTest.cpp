// F1 on a control of the fax dialogs: the control's own topic where the
// program's help has one; else what F1 in its dialog opens without a
// control (the dialog's Help button, else the program's help for a window
// without one), never the page's top for want of a control topic.

#include "platform/app/DialogControls.h"
#include "platform/app/DialogHelpKey.h"
#include "platform/ui/HelpPrompt.h"
#include "shared/faxdialogs/FaxDialogSupport.h"

#include "tests/support/QtApplicationEnvironment.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

constexpr UINT kDialogId = 141;
constexpr int kFieldId = 1001;

class ControlHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallDialogHelpKey([this](QWidget*, UINT dialogId) { dialogHelp.push_back(dialogId); });
        m_previous = SetHelpRequestHandler([this](const HelpRequest& request) {
            if (!AskDialogHelpForControl(request, [this](DWORD context) { return known.count(context) != 0; }))
                shown.push_back(request.contextId);
        });
    }
    void TearDown() override
    {
        SetHelpRequestHandler(m_previous);
        InstallDialogHelpKey({});
    }

    std::set<DWORD> known;
    std::vector<DWORD> shown;     // what the program's handler showed itself
    std::vector<UINT> dialogHelp; // the program's help for a window without a Help button
    int helpClicks = 0;

private:
    HelpRequestHandler m_previous;
};

TEST_F(ControlHelpTest, AControlOfNoTopicOpensWhatItsDialogOpens)
{
    enum class Window {
        DialogWithHelpButton,
        DialogWithout,
        MainWindow
    };
    const DWORD fieldTopic = kControlHelpBase + kFieldId;
    const struct
    {
        const char* name;
        Window window;
        bool fieldHasTopic;
        int helpClicks;
        std::vector<UINT> dialogHelp;
        std::vector<DWORD> shown;
    } cases[] = {
        {"a field of its own topic", Window::DialogWithHelpButton, true, 0, {}, {fieldTopic}},
        {"a field of none, the dialog with a Help button", Window::DialogWithHelpButton, false, 1, {}, {}},
        {"a field of none, the dialog without one", Window::DialogWithout, false, 0, {kDialogId}, {}},
        // A main window's controls are its own business: asked as they are.
        {"a field of none in a main window", Window::MainWindow, false, 0, {}, {fieldTopic}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        known = c.fieldHasTopic ? std::set<DWORD>{fieldTopic} : std::set<DWORD>{};
        shown.clear();
        dialogHelp.clear();
        helpClicks = 0;
        std::unique_ptr<QWidget> window;
        QWidget* body = nullptr;
        if (c.window == Window::MainWindow) {
            auto frame = std::make_unique<QMainWindow>();
            body = new QWidget(frame.get());
            frame->setCentralWidget(body);
            window = std::move(frame);
        } else {
            window = std::make_unique<QDialog>();
            body = window.get();
        }
        const CDialogControls controls(body, kDialogId);
        auto* layout = new QVBoxLayout(body);
        QLineEdit* field = controls.Edit(kFieldId, 10);
        layout->addWidget(field);
        if (c.window == Window::DialogWithHelpButton) {
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, body);
            QObject::connect(buttons, &QDialogButtonBox::helpRequested, [this] { ++helpClicks; });
            layout->addWidget(buttons);
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        field->setFocus();
        ASSERT_TRUE(RequestControlHelp(body, kFieldId));
        EXPECT_EQ(helpClicks, c.helpClicks);
        EXPECT_EQ(dialogHelp, c.dialogHelp);
        EXPECT_EQ(shown, c.shown);
    }
}

// A Help button whose own request names a control of no topic is pressed
// once, not again and again.
TEST_F(ControlHelpTest, AHelpButtonAskingForAControlOfNoTopicIsPressedOnce)
{
    QDialog dialog;
    const CDialogControls controls(&dialog, kDialogId);
    auto* layout = new QVBoxLayout(&dialog);
    QLineEdit* field = controls.Edit(kFieldId, 10);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, [this, &dialog] {
        ++helpClicks;
        RequestControlHelp(&dialog, kFieldId);
    });
    layout->addWidget(buttons);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(RequestControlHelp(&dialog, kFieldId));
    EXPECT_EQ(helpClicks, 1);
    EXPECT_EQ(shown, std::vector<DWORD>{kControlHelpBase + kFieldId});
}

} // namespace
