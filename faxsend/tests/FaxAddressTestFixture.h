#pragma once
// The fax address dialog over a settings store, a file folder and a clock
// of the test's own, with every box answered from a script. The dialogs it
// opens answer as each test says; the caller's key is "FAXTEST".

#include "faxsend/FaxAddressDlg.h"
#include "faxsend/FaxRegistry.h"
#include "platform/framework/Clock.h"
#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdirectory/DirectoryClasses.h"
#include "shared/faxdirectory/SettingsArchive.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FaxAddressFixture : public ::testing::Test
{
protected:
    static constexpr char kKey[] = "FAXTEST";

    FaxAddressFixture()
    {
        faxdir::RegisterDirectoryClasses();
        EXPECT_TRUE(m_files.isValid());
        Registry().WritePath(faxreg::kSettings, faxreg::kFilePath, m_files.path() + u'/');
        Registry().WriteText(faxreg::kSettings, faxreg::kValidFaxChars, "0123456789 -+");
    }

    CFaxRegistry& Registry() { return m_registry; }
    QString FilePath(const QString& name) const { return m_files.filePath(name); }

    // The dialog prepared as it is when shown; its dialogs answer through
    // the members below.
    CFaxAddressDlg& Open()
    {
        m_dialog = std::make_unique<CFaxAddressDlg>(kKey);
        CFaxAddressDlg::SubDialogs dialogs;
        dialogs.confirmNewEntry = [this](QWidget*) {
            ++confirmations;
            return confirmAnswer;
        };
        dialogs.directoryControl = [this](QWidget*, CQorDir& dir, std::string& name) {
            directoryNames.push_back(name);
            return directoryAnswer ? directoryAnswer(dir, name) : false;
        };
        dialogs.coverText = [this](QWidget*, std::string& logo, std::string& signature,
                                   std::vector<std::string>& lines) {
            return coverAnswer ? coverAnswer(logo, signature, lines) : false;
        };
        m_dialog->SetSubDialogs(std::move(dialogs));
        m_dialog->Prepare();
        return *m_dialog;
    }
    CFaxAddressDlg& Dialog() { return *m_dialog; }

    template <class Widget = QWidget>
    Widget* Control(int id)
    {
        Widget* widget = FindDialogControl<Widget>(m_dialog.get(), id);
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    void Click(int id) { Control<QAbstractButton>(id)->click(); }
    void TypeTo(const QString& text) { Control<QComboBox>(CFaxAddressDlg::IDC_TO)->setEditText(text); }
    void Add(const QString& to)
    {
        TypeTo(to);
        Click(CFaxAddressDlg::IDC_ADD);
    }
    // The OK an automated dialog posted to itself.
    void RunPosted() { QCoreApplication::processEvents(); }

    QByteArray SendInfo() const
    {
        QFile file(m_files.filePath(QStringLiteral("send.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    static QByteArray Golden(const char* name)
    {
        QFile file(QStringLiteral(KWVD_TEST_DATA_DIR "/") + QString::fromLatin1(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no golden file>");
    }

    // "Darvel.dir" in the file folder with these entries (the last given
    // is the directory's first), and the senders stored in "Darvel.dat".
    void SeedFiles(const std::vector<SendInfoRecipient>& entries, const std::vector<std::string>& senders = {})
    {
        CQorDir dir(DirVariant::Library);
        dir.SetCurrentPath(FilePath(QStringLiteral("Darvel.dir")));
        ASSERT_TRUE(dir.LoadDirectory());
        for (const SendInfoRecipient& entry : entries)
            dir.AddEntry(entry.code, entry.company, entry.faxNumber, entry.attention);
        dir.Close();
        for (const std::string& sender : senders)
            faxdir::StoreSettingsArchive(FilePath(QStringLiteral("Darvel.dat")), dir, sender);
    }

    // Automation values for a full request, as a caller leaves them.
    void PrepareAutomation()
    {
        using namespace faxreg;
        Registry().WriteText(kSettings, kUser, "KWVDUSER");
        Registry().WriteText(kDialogSettings, kCPformat, "Yes");
        Registry().WriteNumber(kAutomation, kActive, 1);
        Registry().WriteNumber(kAutomation, kUseDefaults, 0);
        Registry().WriteText(kAutomation, kDirCode, "SMITH");
        Registry().WriteText(kAutomation, kAutoTo, "Smith & Co");
        Registry().WriteText(kAutomation, kFaxNumber, "020 7946 0000");
        Registry().WriteText(kAutomation, kAttention, "Accounts");
        Registry().WriteText(kAutomation, kAutoFrom, "Sales Office");
        Registry().WriteText(kAutomation, kLogo, "ACMELOGO");
        Registry().WriteText(kAutomation, kSignature, "JSMITH");
        Registry().WriteText(kAutomation, kReference, "INV-0042");
        Registry().WriteText(kAutomation, kPriority, "1");
        Registry().WriteText(kAutomation, kAuthority, "3");
        Registry().WriteText(kAutomation, kCpText, "Dear customer,");
        Registry().WriteNumber(kAutomation, kDeliveryYear, 2026);
        Registry().WriteNumber(kAutomation, kDeliveryMonth, 3);
        Registry().WriteNumber(kAutomation, kDeliveryDay, 7);
        Registry().WriteNumber(kAutomation, kDeliveryHour, 9);
        Registry().WriteNumber(kAutomation, kDeliveryMinute, 5);
    }

    // Answers of the dialogs this one opens.
    bool confirmAnswer = true;
    int confirmations = 0;
    std::function<bool(CQorDir&, std::string&)> directoryAnswer;
    std::vector<std::string> directoryNames;
    std::function<bool(std::string&, std::string&, std::vector<std::string>&)> coverAnswer;

    ScopedRegistryFolder m_registryFolder;
    ScopedPromptAnswers m_prompts;
    // Saturday 7 March 2026, 23:30 here.
    kwvd::FixedClock m_clock{QDateTime(QDate(2026, 3, 7), QTime(23, 30)).toUTC()};

private:
    QTemporaryDir m_files;
    CFaxRegistry m_registry{kKey};
    std::unique_ptr<CFaxAddressDlg> m_dialog;
};
