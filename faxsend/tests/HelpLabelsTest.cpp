// The help page of the fax address dialog names what its windows show: each
// label, box, button and short list choice, as the dialogs word them.

#include "faxsend/tests/FaxAddressTestFixture.h"
#include "shared/faxdialogs/CoverTextDlg.h"
#include "shared/faxdialogs/DirControlDlg.h"
#include "tests/support/HelpPageLabels.h"

#include <gtest/gtest.h>

namespace {

using HelpLabelsTest = FaxAddressFixture;

TEST_F(HelpLabelsTest, EachWindowsTopicNamesWhatItShows)
{
    const QString page = QStringLiteral(KWVD_SOURCE_DIR "/faxsend/help/Darvel_Send.html");
    CFaxAddressDlg& address = Open();
    CCoverTextDlg cover;
    CQorDir directory(DirVariant::Library);
    CDirControlDlg directoryControl(DirVariant::Library, directory);
    struct Row
    {
        const char* name;
        const QWidget& window;
        const char* topic;
    };
    const Row rows[] = {
        {"fax address", address, "topic-131173"},
        {"cover text", cover, "topic-131181"},
        {"directory control", directoryControl, "topic-131174"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectTopicNamesLabels(page, QString::fromLatin1(row.topic), row.window);
    }
}

} // namespace
