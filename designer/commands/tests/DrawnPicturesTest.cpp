// The designer's pictures drawn when it is built, the brand picture whole
// among them, are its SVGs as the program would draw them.

#include "tests/support/DrawnPictures.h"
#include "tests/support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

TEST(DesignerDrawnPictures, AreTheirSvgsDrawnAtToolbarSizeAndTheBrandWhole)
{
    const QStringList drawn = ExpectDrawnPicturesAreTheirSvgs();
    EXPECT_TRUE(drawn.contains(QStringLiteral(":/kwvd/drawn/pictures/designer-brand.svg.drawn")));
    EXPECT_TRUE(drawn.contains(QStringLiteral(":/kwvd/drawn/pictures/16/designer-brand.svg.drawn")));
}
