#include "platform/ui/qt/LazyIcon.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QIcon RedSquare()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

TEST(LazyIcon, MadeOnceAtFirstUseNotBefore)
{
    int made = 0;
    const QIcon icon = LazyIcon([&made] {
        ++made;
        return RedSquare();
    });
    EXPECT_EQ(made, 0) << "made before anyone asked";

    const QPixmap shown = icon.pixmap(16, 16);
    EXPECT_EQ(made, 1);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage().pixelColor(8, 8), QColor(Qt::red));

    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16));
    EXPECT_EQ(made, 1) << "made again for a second use";
}

TEST(LazyIcon, APictureNeverNullIsNotMadeToSayItIsThere)
{
    int made = 0;
    const QIcon icon = LazyIcon(
        [&made] {
            ++made;
            return RedSquare();
        },
        LazyIconNull::Never);
    // A tool bar asks this of every button, the ones it hides too.
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(QIcon(icon).isNull());
    EXPECT_EQ(made, 0) << "made to answer whether there is a picture";

    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(made, 1);
}

TEST(LazyIcon, NullWhenNothingIsMade)
{
    struct Case
    {
        const char* name;
        std::function<QIcon()> make;
    };
    const Case cases[] = {
        {"the maker gives a null icon", [] { return QIcon(); }},
        {"no maker at all", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QIcon icon = LazyIcon(c.make);
        EXPECT_TRUE(icon.isNull());
        EXPECT_TRUE(icon.pixmap(16, 16).isNull());
    }
}

} // namespace
