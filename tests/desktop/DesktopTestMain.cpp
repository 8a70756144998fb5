// The main of a desktop-lane test program: GoogleTest's, and a picture of
// the whole screen for each failed case, so what the user would have seen
// (which window was in front, a box left open) can be looked at afterwards.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

class ScreenOnFailure : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        m_info = &info;
        m_taken = false;
    }

    // At the first failure of a case, while its windows are still up: by
    // the end of the case its fixture has closed them.
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.failed() || m_taken || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return;
        // The runner holds its lock here: the case is the one started last.
        const ::testing::TestInfo* info = m_info;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (info == nullptr || screen == nullptr)
            return;
        m_taken = true;
        const QString folder = QStringLiteral(KWVD_SCREENSHOT_DIR "/desktop");
        QDir().mkpath(folder);
        // A parameterised suite's name holds a '/' as well as its cases'.
        const QString name =
            QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
        const QString path = folder + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'))
                             + QStringLiteral(".png");
        if (screen->grabWindow(0).save(path))
            std::fprintf(stderr, "the screen at the failure: %s\n", qPrintable(path));
    }

    const ::testing::TestInfo* m_info = nullptr;
    bool m_taken = false;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenOnFailure);
    return RUN_ALL_TESTS();
}
