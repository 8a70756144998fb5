// The font dialogs driven through their widgets offscreen: opened by the
// font commands, a font chosen with the mouse, the sample drawn in it, the
// add-font dialog's buttons and context menu, and pictures of the windows.

#include "designer/resources/ui/AS400FontDialogView.h"
#include "designer/resources/ui/AS400FontAddDialogView.h"

#include "designer/resources/fonts/AS400Font.h"
#include "designer/resources/fonts/FontManager.h"
#include "designer/resources/fonts/SelectedFontHolder.h"
#include "designer/resources/ui/FontDialogTexts.h"
#include "platform/ui/qt/DialogBinder.h"
#include "tests/support/FontTestEnvironment.h"
#include "tests/support/QtApplicationEnvironment.h"
#include "tests/support/ScriptedDesignerServices.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

CAS400Font* MasterFont(const char* typeface, DWORD height, DWORD flags = 0)
{
    auto* font = new CAS400Font(QString(), QString(), 11, 0, 697, CAS400Font::FF_MODERN, QString::fromLatin1(typeface),
                                833, height, FALSE, FALSE, FALSE, FALSE, QStringLiteral("LIB"), QString(), FALSE);
    font->SetFlags(flags);
    EXPECT_TRUE(CFontManager::AddToMasterList(font));
    return font;
}

// Runs the step on the next modal window that comes up other than the one
// already open.
void OnNextModal(std::function<void(QWidget*)> step, QWidget* open = nullptr)
{
    QTimer::singleShot(0, [step = std::move(step), open] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == open || !modal->isVisible()) {
            OnNextModal(step, open);
            return;
        }
        step(modal);
    });
}

void Click(QWidget* dialog, int id)
{
    auto* button = FindDialogControl<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickRow(QWidget* dialog, int id, int row)
{
    auto* list = FindDialogControl<QListWidget>(dialog, id);
    ASSERT_NE(list, nullptr) << id;
    ASSERT_LT(row, list->count());
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void SaveShot(QWidget* window, const char* name)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(KWVD_SCREENSHOT_DIR)));
    const QString path = QStringLiteral(KWVD_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(window->grab().save(path, "PNG"));
}

class FontDialogViewTest : public FontTestEnvironment
{
protected:
    void SetUp() override
    {
        FontTestEnvironment::SetUp();
        RegisterFontDialogStrings();
        m_services.fontDialog = &RunAS400FontDialog;
        m_services.fontAddDialog = &RunAS400FontAddDialog;
        m_manager = std::make_unique<CFontManager>();
        m_courier = MasterFont("Courier", 100);
        m_courierBold = MasterFont("Courier", 120, CAS400Font::kBold);
        m_gothic = MasterFont("Gothic", 100);
        m_manager->GetFontList().SetPrimaryFont(0, m_courier);
    }

    void TearDown() override
    {
        m_manager.reset();
        FontTestEnvironment::TearDown();
    }

    std::unique_ptr<CFontManager> m_manager;
    CAS400Font* m_courier = nullptr;
    CAS400Font* m_courierBold = nullptr;
    CAS400Font* m_gothic = nullptr;
    ScriptedDesignerServices m_services;
};

TEST_F(FontDialogViewTest, AnElementFontIsChosenWithTheMouseAndShownInTheSample)
{
    bool sampleBold = false;
    QString sampleText;
    OnNextModal([&](QWidget* dialog) {
        ClickRow(dialog, CAS400FontDialog::IDC_TYPEFACE, 0); // Courier
        ClickRow(dialog, CAS400FontDialog::IDC_STYLE, 1);    // bold
        auto* sample = FindDialogControl<QAbstractButton>(dialog, CAS400FontDialog::IDC_SAMPLE);
        sampleBold = sample->font().bold();
        sampleText = sample->text();
        EXPECT_FALSE(FindDialogControl(dialog, CAS400FontDialog::IDC_DBCS)->isVisible());
        SaveShot(dialog, "font-dialog.png");
        Click(dialog, CAS400FontDialog::IDC_OK);
    });
    int index = 0;

    EXPECT_TRUE(m_manager->ChooseElementFont(QStringLiteral("Invoice"), &index));

    EXPECT_EQ(index, 1);
    EXPECT_EQ(m_manager->GetFontList().GetHolder(1)->GetPrimary(), m_courierBold);
    EXPECT_TRUE(sampleBold);
    EXPECT_EQ(sampleText, QStringLiteral("Invoice"));
}

// A sample wider than its box shows its first letters and loses its last,
// within the box; the dialog keeps its width.
TEST_F(FontDialogViewTest, ALongSampleKeepsItsStart)
{
    const QString line = QStringLiteral("Quarterly statement for every customer of the northern sales region");
    QString shown;
    int advance = 0;
    int room = 0;
    int widthShort = 0;
    int widthLong = 0;
    OnNextModal([&](QWidget* dialog) {
        ClickRow(dialog, CAS400FontDialog::IDC_TYPEFACE, 0);
        auto* sample = FindDialogControl<QAbstractButton>(dialog, CAS400FontDialog::IDC_SAMPLE);
        shown = sample->text();
        advance = QFontMetrics(sample->font()).horizontalAdvance(shown);
        room = sample->contentsRect().width();
        widthLong = dialog->width();
        Click(dialog, CAS400FontDialog::IDC_CANCEL);
    });
    int index = 0;
    m_manager->ChooseElementFont(line, &index);
    OnNextModal([&](QWidget* dialog) {
        widthShort = dialog->width();
        Click(dialog, CAS400FontDialog::IDC_CANCEL);
    });
    m_manager->ChooseElementFont(QStringLiteral("Invoice"), &index);

    EXPECT_TRUE(shown.startsWith(QStringLiteral("Quarterly"))) << shown.toStdString();
    EXPECT_LT(shown.size(), line.size()) << "the whole line does not fit the box";
    EXPECT_LE(advance, room) << shown.toStdString();
    EXPECT_EQ(widthLong, widthShort) << "the sample widened the dialog";
}

TEST_F(FontDialogViewTest, CancelLeavesTheDefaultFont)
{
    OnNextModal([](QWidget* dialog) {
        ClickRow(dialog, CAS400FontDialog::IDC_TYPEFACE, 1);
        Click(dialog, CAS400FontDialog::IDC_CANCEL);
    });

    EXPECT_FALSE(m_manager->ChooseDefaultFont());

    EXPECT_EQ(m_manager->GetFontList().GetHolder(0)->GetPrimary(), m_courier);
    EXPECT_TRUE(m_manager->GetDefaultFollowsGrid());
}

TEST_F(FontDialogViewTest, AddFontFromTheFontDialogAddsAMasterFontAndSelectsIt)
{
    OnNextModal([](QWidget* dialog) {
        OnNextModal(
            [](QWidget* add) {
                EXPECT_EQ(add->windowTitle(), QStringLiteral("Add Font"));
                auto type = [add](int id, const QString& text) {
                    auto* edit = FindDialogControl<QLineEdit>(add, id);
                    ASSERT_NE(edit, nullptr) << id;
                    edit->selectAll();
                    QTest::keyClicks(edit, text);
                };
                type(CAS400FontAddDialog::IDC_FAMILY_NAME, QStringLiteral("Zapf"));
                type(CAS400FontAddDialog::IDC_LIBRARY, QStringLiteral("qfntcpl"));
                type(CAS400FontAddDialog::IDC_CHARSET_NAME, QStringLiteral("C0420090"));
                type(CAS400FontAddDialog::IDC_HEIGHT, QStringLiteral("140"));
                SaveShot(add, "font-add-dialog.png");
                Click(add, CAS400FontAddDialog::IDC_OK);
            },
            dialog);
        Click(dialog, CAS400FontDialog::IDC_ADD);
        // The add-font dialog has closed: the font dialog shows the new font.
        auto* faces = FindDialogControl<QListWidget>(dialog, CAS400FontDialog::IDC_TYPEFACE);
        EXPECT_EQ(faces->currentItem() != nullptr ? faces->currentItem()->text() : QString(), QStringLiteral("Zapf"));
        Click(dialog, CAS400FontDialog::IDC_OK);
    });
    int index = 0;

    EXPECT_TRUE(m_manager->ChooseElementFont(QString(), &index));

    ASSERT_NE(m_manager->GetFontList().GetHolder(index), nullptr);
    const CAS400Font* chosen = m_manager->GetFontList().GetHolder(index)->GetPrimary();
    EXPECT_EQ(chosen->GetTypeface(), QStringLiteral("Zapf"));
    EXPECT_EQ(chosen->GetHeight(), 140u);
    EXPECT_EQ(chosen->GetLibrary(), QStringLiteral("QFNTCPL"));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u'|').toStdString();
}

QStringList Typefaces(QWidget* dialog)
{
    QStringList faces;
    auto* list = FindDialogControl<QListWidget>(dialog, CAS400FontDialog::IDC_TYPEFACE);
    for (int row = 0; list != nullptr && row < list->count(); ++row)
        faces << list->item(row)->text();
    return faces;
}

// The user's way to the import: a right double click on the background,
// then a click on "Import...".
void ImportAsUser(QWidget* add)
{
    QTest::mouseDClick(add, Qt::RightButton, {}, QPoint(2, 2));
    auto* view = qobject_cast<CAS400FontAddDialogView*>(add);
    ASSERT_NE(view, nullptr);
    QMenu* menu = view->ContextMenu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QAction* import = menu->actions().value(0);
    ASSERT_NE(import, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(import).center());
}

// Fonts imported in the add-font dialog are in the font dialog under it as
// soon as that closes, whichever way it is closed.
TEST_F(FontDialogViewTest, FontsImportedInTheAddDialogAreListedAtOnce)
{
    const QString path = PathOf("fonts.fef");
    WriteAll(path, ExchangeRecord("Imported", "IMPLIB"));
    for (const int closeWith : {CAS400FontAddDialog::IDC_CANCEL, CAS400FontAddDialog::IDC_OK}) {
        QStringList facesAfter;
        OnNextModal([&](QWidget* dialog) {
            OnNextModal(
                [&](QWidget* add) {
                    m_prompts->AnswerFile(path);
                    ImportAsUser(add);
                    Click(add, closeWith);
                },
                dialog);
            Click(dialog, CAS400FontDialog::IDC_ADD);
            facesAfter = Typefaces(dialog);
            Click(dialog, CAS400FontDialog::IDC_CANCEL);
        });
        int index = 0;
        m_manager->ChooseElementFont(QString(), &index);
        EXPECT_TRUE(facesAfter.contains(QStringLiteral("Imported")))
            << "closed with " << closeWith << ": " << facesAfter.join(u',').toStdString();
    }
}

// A master file cut short before its library list is set aside; the fonts
// read from it are still offered, not "No host fonts are defined yet".
TEST_F(FontDialogViewTest, FontsReadFromADamagedMasterFileAreOffered)
{
    m_manager.reset();
    QByteArray bytes = ReadAll(PathOf("WvdFontsV2.dat"));
    const qsizetype libraries = bytes.lastIndexOf("CAS400FontLib");
    ASSERT_GT(libraries, 6);
    bytes.truncate(libraries - 6);
    WriteAll(PathOf("WvdFontsV2.dat"), bytes);
    m_manager = std::make_unique<CFontManager>();

    QStringList faces;
    bool hintShown = true;
    OnNextModal([&](QWidget* dialog) {
        faces = Typefaces(dialog);
        hintShown = dialog->findChild<QLabel*>(QStringLiteral("NoFontsHint"))->isVisible();
        Click(dialog, CAS400FontDialog::IDC_CANCEL);
    });
    int index = 0;
    m_manager->ChooseElementFont(QString(), &index);

    const QString damaged = QStringLiteral("Error reading master font file: ") + PathOf("WvdFontsV2.dat") + u'\n';
    const QStringList shown = Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& text) { return text.startsWith(damaged); }))
        << shown.join(u'|').toStdString();
    EXPECT_EQ(faces, (QStringList{QStringLiteral("Courier"), QStringLiteral("Gothic")}));
    EXPECT_FALSE(hintShown);
}

TEST_F(FontDialogViewTest, TheAddDialogsContextMenuOpensOnARightDoubleClick)
{
    CAS400FontAddDialogView view;
    view.Model().fontManager = m_manager.get();
    view.show();

    QTest::mouseDClick(&view, Qt::RightButton, {}, QPoint(2, 2));

    QMenu* menu = view.ContextMenu();
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Import..."));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Export..."));
    menu->close();
}

// The height is kept in tenths of a point; the field says so beside it.
TEST_F(FontDialogViewTest, TheHeightShowsItsUnitOnItsRow)
{
    CAS400FontAddDialogView view;
    view.show();
    auto* height = FindDialogControl<QLineEdit>(&view, CAS400FontAddDialog::IDC_HEIGHT);
    auto* unit = view.findChild<QLabel*>(QStringLiteral("heightUnit"));
    ASSERT_NE(height, nullptr);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("(1/10 pt)"));
    EXPECT_TRUE(unit->isVisible());
    const QRect field(height->mapTo(&view, QPoint(0, 0)), height->size());
    const QRect label(unit->mapTo(&view, QPoint(0, 0)), unit->size());
    EXPECT_GE(label.left(), field.right()) << "after the field";
    EXPECT_LT(std::abs(label.center().y() - field.center().y()), field.height()) << "on its row";
}

} // namespace
