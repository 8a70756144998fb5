#pragma once
// The queue window over a queue document that reaches no host: records
// arrive as the conversation would hand them over (list replies), texts
// convert at CCSID 285, dates in the dd/MM/yy order, and the window is made
// as the queue template makes it, in a main frame of its own.

#include "faxclient/ClientStrings.h"
#include "faxclient/FaxClientClasses.h"
#include "faxclient/QCol.h"
#include "faxclient/Qrecord.h"
#include "faxclient/QueueDoc.h"
#include "faxclient/tests/FakeHostConversation.h"
#include "faxclient/ui/ClientDialogSupport.h"
#include "faxclient/ui/MainFrame.h"
#include "faxclient/ui/QFrmWnd.h"
#include "faxclient/ui/QueueListCtrl.h"
#include "faxclient/ui/QueueView.h"
#include "faxclient/ui/tests/ClientUiTestSupport.h"
#include "platform/framework/Cp1252.h"
#include "platform/registry/IniFile.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedPrompts.h"

#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QueueWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        m_xdg.Set(m_data.path());
        RegisterFaxClientClasses();
        RegisterClientStrings();
        RegisterClientDialogStrings();
        ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sShortDate", "dd/MM/yy"));
        ASSERT_TRUE(kwvd::WriteWinIniValue("intl", "sDate", "/"));
        CQrecord first(&m_conversation); // takes the shared values
    }
    void TearDown() override
    {
        window.reset();
        frame.reset();
    }

    // The frame as the application makes it, before the queue opens.
    CMainFrame& MakeFrame()
    {
        frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(frame->OnCreate());
        frame->setGeometry(QRect(10, 10, 1000, 600));
        return *frame;
    }
    // The queue window as the template makes it, shown.
    void OpenWindow()
    {
        if (!frame)
            MakeFrame();
        frame->show();
        window.reset(static_cast<CQFrmWnd*>(CreateQueueWindow(document, *frame)));
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
    }
    CQueueView& View() const { return *window->View(); }
    CQueueListCtrl& List() const { return View().List(); }

    // A list reply of a record with these fields (by number) set.
    void Arrive(const std::map<int, std::string>& fields)
    {
        CQrecord record(&m_conversation);
        for (const auto& [field, text] : fields)
            record.SetField(field, text);
        document.OnHostMessage(11, "11QUEUE1NN", QByteArray::fromStdString(record.ToHostText()));
    }

    // The shown rows' texts of the column at position.
    std::vector<std::string> ColumnTexts(int position) const
    {
        std::vector<std::string> texts;
        const QAbstractItemModel& model = *List().model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(kwvd::ToCp1252(model.index(row, position).data().toString()));
        return texts;
    }
    std::vector<std::string> Refs() const
    {
        std::vector<std::string> refs;
        for (int row = 0; row < List().model()->rowCount(); ++row)
            refs.push_back(List().RecordAt(row)->GetField(QueueRecord::kRefField));
        return refs;
    }
    // The columns the frame keeps: these fields, in this order.
    void UseColumns(std::initializer_list<int> fields)
    {
        if (!frame)
            MakeFrame();
        auto& columns = frame->ClientData().columns;
        columns.clear();
        for (const int field : fields) {
            auto column = std::make_unique<CQCol>(field);
            column->width = 60;
            columns.push_back(std::move(column));
        }
    }
    // A click on the heading of the column at position, as the user makes it.
    void ClickHeading(int position) const
    {
        QHeaderView* header = List().header();
        const QPoint at(header->sectionViewportPosition(position) + header->sectionSize(position) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    ScopedRegistryFolder m_registry;
    QTemporaryDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME"};
    ScopedPromptAnswers prompts;
    FakeHostConversation m_conversation;
    std::unique_ptr<CMainFrame> frame;
    CQueueDoc document{m_conversation};
    std::unique_ptr<CQFrmWnd> window;
};
