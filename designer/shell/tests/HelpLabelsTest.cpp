// The designer's help page names what its windows show: each label, box,
// button and short list choice of the Options pages and of the display
// device's settings, as the string table words them.

#include "designer/output/OutputClasses.h"
#include "designer/output/ui/OutputDeviceSettingsDspDialogView.h"
#include "designer/shell/options/OptionsSheet.h"
#include "tests/support/HelpPageLabels.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

namespace help_labels_test {

namespace {

const QString kPage = QStringLiteral(KWVD_SOURCE_DIR "/designer/shell/help/index.html");

QString Topic(DWORD context)
{
    return QStringLiteral("topic-%1").arg(context);
}

TEST(HelpLabelsTest, EachOptionsPagesTopicNamesWhatThePageShows)
{
    COptionsSheet sheet;
    for (int index = 0; index < sheet.GetPageCount(); ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(sheet.SetActivePage(index));
        const QWidget* view = sheet.GetPageView(index);
        ASSERT_NE(view, nullptr);
        ExpectTopicNamesLabels(kPage, Topic(sheet.HelpContext()), *view);
    }
}

TEST(HelpLabelsTest, TheDisplayDevicesTopicNamesWhatItsDialogShows)
{
    RegisterOutputStrings();
    COutputDeviceSettingsDspDialogView view;
    ExpectTopicNamesLabels(kPage, Topic(COutputDeviceSettingsDspDialog::kHelpContext), view);
}

} // namespace

} // namespace help_labels_test
