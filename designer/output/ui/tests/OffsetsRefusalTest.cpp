// "Printer Offsets" with an offset out of range, times every way the user may
// close it, by real clicks and keys offscreen: a way of accepting shows the
// refusal once and keeps the window open with the offset focused; a way of
// giving up closes it with no box. The device keeps its offsets either way,
// the one refused and another typed on the way, and the presets file stays.

#include "designer/output/OutputDevice.h"
#include "designer/output/ui/OutputDeviceSettingsOffsetsDialogView.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/ClosingWays.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/OffsetsPresetFiles.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <ostream>
#include <string>
#include <tuple>

namespace offsets_refusal_test {

namespace {

using Dialog = COutputDeviceSettingsOffsetsDialog;

struct OffsetField
{
    const char* name;
    int field;
    QString refused;
    int other;
};

void PrintTo(const OffsetField& f, std::ostream* os)
{
    *os << f.name;
}

const QString kOffsetRange = QStringLiteral("Enter an integer between 0 and 99999.");

const OffsetField kFields[] = {
    {"portrait_image_right", Dialog::IDC_PORTRAIT_IMAGE_RIGHT, QStringLiteral("100000"),
     Dialog::IDC_LANDSCAPE_TEXT_DOWN},
    {"landscape_text_down", Dialog::IDC_LANDSCAPE_TEXT_DOWN, QStringLiteral("100000"),
     Dialog::IDC_PORTRAIT_IMAGE_RIGHT},
    // A number too long for the framework's integer is no integer at all.
    {"portrait_text_right_overflow", Dialog::IDC_PORTRAIT_TEXT_RIGHT, QStringLiteral("99999999999"),
     Dialog::IDC_LANDSCAPE_IMAGE_UP},
};

const PresetRecord kFactory{u"Factory", 1, {360, 240, 240, 360, 360, 240, 240, 360}};

class OffsetsRefusal : public ::testing::TestWithParam<std::tuple<OffsetField, ClosingWayRow>>
{
protected:
    PresetsFileScope scope;
};

TEST_P(OffsetsRefusal, StoresNothingAndKeepsTheRefusedFieldOpen)
{
    const auto& [field, way] = GetParam();
    const Bytes presets = PresetsFile({kFactory});
    WriteFileBytes(scope.Path(), presets);
    COutputDevice device;
    COutputDevice before;
    before.Copy(&device);

    const QString message = field.refused.size() > 6 ? QStringLiteral("Enter an integer") : kOffsetRange;
    int result = QDialog::Accepted;
    const RefusalRow row = RunRefusalRow(
        [&](RealDialogs& dialogs, QWidget* window, RefusalRow& met) {
            TypeRefusedAndClose(dialogs, window, window, field.other, QStringLiteral("7"), field.field, field.refused,
                                way, message, met);
        },
        [&] {
            // As the device page's Offsets button runs it.
            COutputDeviceSettingsOffsetsDialogView view;
            view.SetDevice(&device);
            result = view.exec();
        });

    EXPECT_EQ(result, QDialog::Rejected) << "the window closed as accepted";
    EXPECT_TRUE(device.IsEqual(&before)) << "the device stored an offset";
    EXPECT_EQ(ReadFileBytes(scope.Path()), presets) << "the presets file changed";
    ExpectRefusalOutcome(way, row, message);
}

INSTANTIATE_TEST_SUITE_P(Offsets, OffsetsRefusal,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kClosingWays)),
                         RefusalRowName<OffsetsRefusal::ParamType>);

} // namespace

} // namespace offsets_refusal_test
