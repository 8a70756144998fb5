// A box the programs show reads whole under a real window manager: its
// frame is wide enough for the title the window manager draws over it, so
// the title is never cut to "KWV... igner" however short the box's text.

#include "platform/ui/PromptService.h"
#include "tests/support/DesktopLane.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/RealDialogs.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>

namespace message_box_title_test {

namespace {

// The window manager's frame around the client window: left, right, top
// and bottom, from _NET_FRAME_EXTENTS.
std::optional<std::array<int, 4>> FrameExtents(WId window)
{
    QProcess xprop;
    desktop_lane_detail::StartOnLaneDisplay(
        xprop, QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression numbers(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch match = numbers.match(QString::fromLatin1(xprop.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return std::array<int, 4>{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                              match.captured(4).toInt()};
}

struct TitleRow
{
    const char* name;
    const char* title;
    const char* text;
};

void PrintTo(const TitleRow& row, std::ostream* os)
{
    *os << row.name;
}

const TitleRow kRows[] = {
    {"designer_short_text", "KWVD Designer", "Enter an integer."},
    {"designer_one_word", "KWVD Designer", "No."},
    {"long_title_short_text", "KWVD Designer - Output Device Settings", "Enter a number."},
    {"text_wider_than_the_title", "KWVD", "Please enter an integer between 1 and 255, or leave the field empty."},
};

class MessageBoxTitle : public ::testing::TestWithParam<TitleRow>
{};

TEST_P(MessageBoxTitle, TheBoxIsWideEnoughForItsWholeTitle)
{
    ASSERT_TRUE(InDesktopLane()) << "run through tests/desktop/run-in-desktop";
    const QString title = QString::fromLatin1(GetParam().title);
    const QString text = QString::fromLatin1(GetParam().text);
    int width = 0;
    std::optional<std::array<int, 4>> extents;
    RealDialogs dialogs;
    dialogs.Answer(DialogAnswer::Do(
                       [&](QWidget* box) {
                           // The box fixes its size; the window system reports it
                           // back later, under load after the box is active.
                           QTest::qWaitFor([box] { return box->width() == box->minimumWidth(); }, 5000);
                           width = box->width();
                           extents = FrameExtents(box->winId());
                       },
                       QStringLiteral("the box measured"))
                       .ThenButton(QStringLiteral("OK")));
    Prompts().MessageBox(text, title, MB_OK | MB_ICONEXCLAMATION);
    dialogs.Settle();
    ASSERT_EQ(dialogs.Count(), 1);
    ASSERT_TRUE(extents.has_value()) << "the window manager gave the box no frame";

    // What the window manager's title bar needs: the title in its bold
    // face, and room for the window's icon and its buttons, each about as
    // wide as the bar is high.
    QFont bold = QApplication::font("QMessageBox");
    bold.setBold(true);
    const int bar = (*extents)[2];
    const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * bar;
    EXPECT_GE(width + (*extents)[0] + (*extents)[1], needed)
        << "the box is " << width << " wide, its title bar " << bar << " high";
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTitle, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<TitleRow>& info) { return std::string(info.param.name); });

} // namespace

} // namespace message_box_title_test
