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
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (!info.result()->Failed() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        const QString folder = QStringLiteral(KWVD_SCREENSHOT_DIR "/desktop");
        QDir().mkpath(folder);
        // A parameterised case's names hold '/'.
        QString name = QString::fromUtf8(info.test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info.name());
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (screen->grabWindow(0).save(path))
            std::fprintf(stderr, "the screen at the failure: %s\n", qPrintable(path));
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenOnFailure);
    return RUN_ALL_TESTS();
}
