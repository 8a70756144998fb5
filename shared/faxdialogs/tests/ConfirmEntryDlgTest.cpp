#include "shared/faxdialogs/ConfirmEntryDlg.h"

#include "platform/ui/qt/DialogBinder.h"
#include "shared/faxdialogs/tests/FaxDialogFixture.h"
#include "shared/faxdialogs/tests/Screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

TEST_F(FaxDialogTest, ConfirmDialogAsksInTheLibrarysWords)
{
    CConfirmEntryDlg dialog;
    ShowActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Darvel"));
    EXPECT_EQ(FindDialogControl<QLabel>(&dialog, CConfirmEntryDlg::IDC_NOT_FOUND)->text(),
              QStringLiteral("Cannot find this entry in the directory.  "));
    EXPECT_EQ(FindDialogControl<QLabel>(&dialog, CConfirmEntryDlg::IDC_CREATE)->text(),
              QStringLiteral("Would you like to create it ?"));
    EXPECT_EQ(FindDialogControl<QPushButton>(&dialog, CConfirmEntryDlg::IDC_YES)->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(FindDialogControl<QPushButton>(&dialog, CConfirmEntryDlg::IDC_NO)->text(), QStringLiteral("&No"));
    EXPECT_TRUE(SaveScreenshot(dialog, QStringLiteral("ConfirmEntry")));
}

TEST_F(FaxDialogTest, ConfirmDialogAnswers)
{
    struct Row
    {
        const char* name;
        int key; // 0: the button of the id is clicked
        int button;
        int result;
    };
    const Row rows[] = {
        {"YesIsOk", 0, CConfirmEntryDlg::IDC_YES, QDialog::Accepted},
        {"NoIsCancel", 0, CConfirmEntryDlg::IDC_NO, QDialog::Rejected},
        {"EnterIsYes", Qt::Key_Return, 0, QDialog::Accepted},
        {"EscapeIsNo", Qt::Key_Escape, 0, QDialog::Rejected},
    };
    for (const Row& row : rows) {
        CConfirmEntryDlg dialog;
        QTimer::singleShot(0, &dialog, [&] {
            if (row.key != 0)
                QTest::keyClick(&dialog, static_cast<Qt::Key>(row.key));
            else
                FindDialogControl<QPushButton>(&dialog, row.button)->click();
        });
        EXPECT_EQ(dialog.exec(), row.result) << row.name;
    }
}

} // namespace
