// A greyed field met as a user meets it, on a desktop: in Add Font with
// DBCS off, "IBM Coded Font ID" is greyed. The user, typing a family name,
// clicks the greyed field and types on: the field must look greyed and no
// field, the family name least, takes the keys.

#include "designer/document/DesignerDoc.h"
#include "designer/document/Page.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/ui/AS400FontAddDialogView.h"
#include "designer/shell/tests/InProgramSupport.h"
#include "designer/shell/tests/desktop/DesignerOnTheDesktop.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/DisabledControls.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class GreyedFieldOnTheDesktop : public DesignerOnTheDesktop
{
protected:
    void SetUp() override { Start(QString(), {kSampleDocument}); }
};

TEST_F(GreyedFieldOnTheDesktop, AClickOnTheGreyedCodedFontFieldLeavesTheKeysWithNoField)
{
    CFontManager* fonts = app->GetDocument()->GetOutputPage()->GetFontManager();
    ASSERT_NE(fonts, nullptr);
    CAS400FontAddDialogView add(app->GetMainFrame());
    add.Model().fontManager = fonts;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // Whatever fails below, the dialog ends.
        const auto close = qScopeGuard([&add] { add.reject(); });
        ASSERT_TRUE(WaitUntilActive(&add));
        auto* family = FindDialogControl<QLineEdit>(&add, CAS400FontAddDialog::IDC_FAMILY_NAME);
        auto* coded = FindDialogControl<QLineEdit>(&add, CAS400FontAddDialog::IDC_CODED_FONT_NAME);
        ASSERT_NE(family, nullptr);
        ASSERT_NE(coded, nullptr);
        ASSERT_FALSE(coded->isEnabled()) << "DBCS is off: the coded font is not asked for";
        EXPECT_FALSE(greyed_controls::DrawnAsEnabled(coded)) << "the greyed field looks like one that takes text";

        ClickAsUser(family);
        EXPECT_EQ(TypeText(QStringLiteral("Gothic")).Last(), family);
        const QStringList before = help_sweep::detail::Fields(&add);
        ClickAsUser(coded);
        const LandedKeys typed = TypeText(QStringLiteral("X0G16F"));
        EXPECT_EQ(help_sweep::detail::Fields(&add).join(u'|').toStdString(), before.join(u'|').toStdString())
            << "a field took the keys";
        EXPECT_EQ(family->text(), QStringLiteral("Gothic"));
        EXPECT_TRUE(coded->text().isEmpty());
        for (const QPointer<QWidget>& landed : typed.widgets)
            EXPECT_EQ(qobject_cast<QLineEdit*>(landed.data()), nullptr) << "a key landed in " << Describe(landed);
        ran = true;
    });
    add.exec();
    EXPECT_TRUE(ran);
}

} // namespace
