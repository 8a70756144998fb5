// The library's own texts inside the designer's process: the designer's
// libraries are loaded here, with functions of the same names as the
// library's (its string registrations among them), and the library is
// loaded by name through ServerAccess as the program does. Whatever the
// library shows must come from its own string table, never "???".

#include "designer/shell/host/ServerAccess.h"
#include "hostaccess/api/EntryPoints.h"
#include "hostaccess/export/ExportSpooledFileDialog.h"
#include "hostaccess/tests/TestSystem.h"

#include "platform/clientaccess/HostSetup.h"
#include "platform/clientaccess/OutputQueues.h"
#include "tests/support/JvxDocumentFixture.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScopedEmuhostStore.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

// After QAbstractItemView, which it uses whole.
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QString kUnloadedText = QStringLiteral("???");
using Dialog = CExportSpooledFileDialog;

// What a user reads on a dialog: its caption, labels and buttons.
QStringList ShownTexts(const QWidget& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

class LibraryTextsInTheDesigner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(kwvd::clientaccess::InitialiseHost(kSystem, &error)) << error.toStdString();
        ASSERT_TRUE(
            kwvd::clientaccess::AddOutputQueue(kSystem, QStringLiteral("KWVD"), QStringLiteral("QPRINT"), &error))
            << error.toStdString();
        ASSERT_TRUE(access.Load(QStringList{qEnvironmentVariable("KWVD_LIBRARY_PATH")}))
            << access.LoadError().toStdString();
        exportSpooledFile =
            reinterpret_cast<ExportSpooledFileProc>(access.FindEntryPoint(MerrowEntryPoint::kExportSpooledFile));
        ASSERT_NE(exportSpooledFile, nullptr);
        identity.SetOutputQueue(QStringLiteral("QPRINT"));
        identity.SetOutputQueueLibrary(QStringLiteral("KWVD"));
        identity.SetFileName(QStringLiteral("TEXTS"));
        env.prompts->ClearRecorded();
    }

    // Dialog 10101 in its mode, over pages, as the designer's export
    // commands show it.
    BOOL Export(CStringArray* page, int mode = Dialog::kModePages)
    {
        SpooledPageList list;
        list.AddTail(page);
        SpooledPageList* pages = &list;
        int pageSize[2] = {132, 66};
        const BOOL exported = exportSpooledFile(&kSystem, &identity, &pages, pageSize, 285, mode);
        delete page;
        return exported;
    }

    ScopedEmuhostStore store;
    // The designer's model with its strings registered, as in the program.
    WvdTestEnvironment env;
    ServerAccess access;
    ExportSpooledFileProc exportSpooledFile = nullptr;
    SpooledFileIdentity identity;
};

struct DialogCase
{
    const char* name;
    int mode;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class LibraryDialogTexts : public LibraryTextsInTheDesigner, public ::testing::WithParamInterface<DialogCase>
{};

TEST_P(LibraryDialogTexts, CaptionLabelsAndButtonsAreTheLibrarysOwn)
{
    const DialogCase& c = GetParam();
    // The user reads the dialog and cancels it.
    QStringList shown;
    {
        RealDialogs dialogs(RealDialogs::Prompts::Keep);
        dialogs.Answer(
            DialogAnswer::Do([&shown](QWidget* dialog) { shown = ShownTexts(*dialog); }, QStringLiteral("read"))
                .ThenButton(QStringLiteral("Cancel")));
        EXPECT_FALSE(Export(new CStringArray, c.mode));
        dialogs.Settle();
        EXPECT_EQ(dialogs.Count(), 1) << c.name;
    }

    ASSERT_FALSE(shown.isEmpty()) << c.name;
    EXPECT_EQ(shown.front(), QStringLiteral("Export Spooled File")) << c.name;
    for (const QString& text : shown) {
        EXPECT_FALSE(text.isEmpty()) << c.name << ": " << shown.join(u'|').toStdString();
        EXPECT_FALSE(text.contains(kUnloadedText)) << c.name << ": " << shown.join(u'|').toStdString();
    }
}

const DialogCase kDialogCases[] = {
    {"ExportSpooledFile", Dialog::kModePages},
    {"CreateFromFile", Dialog::kModeRaw},
};

INSTANTIATE_TEST_SUITE_P(Modes, LibraryDialogTexts, ::testing::ValuesIn(kDialogCases), NamedByRow);

TEST_F(LibraryTextsInTheDesigner, WarningOnLinesTheHostCannotPositionIsReadable)
{
    // Lines 256 to 300 lie beyond what the host positions.
    auto* page = new CStringArray;
    page->Add(QString());
    for (int line = 1; line <= 300; ++line)
        page->Add(QStringLiteral("LINE %1").arg(line));
    // OK on the dialog, then OK on the warning box it leads to.
    const QString exported = QStringLiteral("The spooled file was exported, but ");
    QStringList texts;
    {
        RealDialogs dialogs;
        dialogs.Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(QStringLiteral("Export Spooled File")))
            .Answer(DialogAnswer::Button(QStringLiteral("OK")).ForText(exported));
        EXPECT_TRUE(Export(page));
        dialogs.Settle();
        texts = dialogs.Texts().mid(1);
    }
    EXPECT_TRUE(env.PromptTexts().isEmpty()) << env.PromptTexts().join(u'|').toStdString();
    ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
    const QString& warning = texts.front();
    EXPECT_FALSE(warning.contains(kUnloadedText)) << warning.toStdString();
    EXPECT_TRUE(warning.startsWith(exported)) << warning.toStdString();
    for (int line = 256; line <= 300; ++line)
        EXPECT_TRUE(warning.contains(QStringLiteral("Page: 01, Line: %1: left out").arg(line)))
            << line << ": " << warning.toStdString();
}

} // namespace
