#include "designer/shell/options/OptionsSheet.h"

#include "designer/document/DesignerDoc.h"
#include "designer/preferences/ElementColourTable.h"
#include "designer/preferences/PreferenceRows.h"
#include "designer/preferences/Preferences.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WVDDesignerApp.h"
#include "designer/shell/options/OptionsAS400PropPageView.h"
#include "designer/shell/options/OptionsDirectoryPropPageView.h"
#include "designer/shell/options/OptionsGeneralPropPageView.h"
#include "designer/shell/options/OptionsLanguagePropPageView.h"
#include "designer/views/FrameInterfaces.h"
#include "platform/help/HtmlHelp.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/StringTable.h"

#include <QShortcut>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A page as the sheet sees it: its model and the view made the first time
// it is shown.
class OptionsSheetPage : public CNavigationSheetPage
{
public:
    using ViewFactory = std::function<COptionsPropPageView*(QWidget* parent)>;

    OptionsSheetPage(std::unique_ptr<COptionsPropPage> model, ViewFactory makeView)
        : m_model(std::move(model)), m_makeView(std::move(makeView))
    {}
    ~OptionsSheetPage() override
    {
        // The sheet deletes the view first; one still standing must not
        // outlive the model it shows.
        delete m_view;
    }

    QString Title() const override { return m_model->GetTitle(); }
    QWidget* CreateView(QWidget* parent) override
    {
        m_view = m_makeView(parent);
        QObject::connect(m_view, &QObject::destroyed, [this] { m_view = nullptr; });
        return m_view;
    }
    bool OnKillActive() override { return !m_view || m_view->UpdateData(true); }
    bool OnApply() override
    {
        if (m_view)
            m_view->Apply();
        return true;
    }

private:
    std::unique_ptr<COptionsPropPage> m_model;
    ViewFactory m_makeView;
    COptionsPropPageView* m_view = nullptr;
};

template <class Page, class View>
Page* AddOptionsPage(CNavigationSheet& sheet, CPreferences& values)
{
    auto model = std::make_unique<Page>(values);
    Page* page = model.get();
    sheet.AddPage(std::make_unique<OptionsSheetPage>(std::move(model),
                                                     [page](QWidget* parent) { return new View(*page, parent); }));
    return page;
}

constexpr COLORREF Inverted(COLORREF colour)
{
    return kwvd::ColourRef(255 - kwvd::RedOf(colour), 255 - kwvd::GreenOf(colour), 255 - kwvd::BlueOf(colour));
}

// The colour preferences, declared in the order of the table's rows: the
// thirteen element colours, then the no-print border.
std::vector<DWORD CPreferences::*> ColourFields()
{
    std::vector<DWORD CPreferences::*> fields;
    for (const PreferenceRow& row : PreferenceRows())
        if (row.kind == PreferenceRow::Kind::Colour)
            fields.push_back(row.dword);
    Q_ASSERT(fields.size() == kElementColourRows);
    return fields;
}

struct OptionsText
{
    UINT dialog;
    UINT control;
    const char* text;
};

const OptionsText kOptionsTexts[] = {
    {134, 0, "General"},
    {134, 0xFF01, "Default Zoom Levels"},
    {134, 1161, "Input Window:"},
    {134, 1158, "Output Window:"},
    {134, 0xFF02, "General"},
    {134, 1160, "Show Splash Window on Startup"},
    {134, 1159, "Image Export Format:"},
    {134, 1162, "Undo Buffer Size (MB):"},
    {134, 0xFF03, "Element Colours"},
    {134, 1157, "Change..."},
    {133, 0, "Directories"},
    {133, 0xFF01, "Default Directories."},
    {133, 1080, "Documents:"},
    {133, 1081, "..."},
    {133, 1082, "Images:"},
    {133, 1083, "..."},
    {133, 1084, "Spooled Files:"},
    {133, 1085, "..."},
    {133, 0xFF10, "Select Directory"},
    {132, 0, "Server"},
    {132, 1019, "System Name:"},
    {132, 0xFF01, "Spooled file Defaults"},
    {132, 1016, "Print Queue:"},
    {132, 1017, "Library:"},
    {132, 1015, "Max Pages:"},
    {132, 1013, "Installed Font Libraries"},
    {132, 1021, "JVX File Version:"},
    {132, 1011, "Export Path:"},
    {132, 1012, "..."},
    {132, 1014, "Library:"},
    {132, 1020, "Use Sockets"},
    {132, 1018, "Port:"},
    {132, 1022, "Dorrel Address:"},
    {135, 0, "Language"},
    {135, 1194, "Default Codepage:"},
    {135, 1195, "Default Display Font Character Set:"},
    {135, 1193, "Default Server Font Codepage Name:"},
};

} // namespace

void RegisterOptionsStrings()
{
    StringTable::Add(COptionsSheet::IDS_OPTIONS, QStringLiteral("Options"));
    for (const OptionsText& entry : kOptionsTexts)
        StringTable::Add(DialogTextId(entry.dialog, entry.control), QString::fromUtf8(entry.text));
}

OptionsSheetValues::OptionsSheetValues() : m_values(DeclaredDefaults()) {}

COptionsSheet::COptionsSheet(QWidget* parent)
    : CNavigationSheet((RegisterOptionsStrings(), LoadResString(IDS_OPTIONS)), parent)
{
    SetNavigationWidth(kDefaultNavigationWidth);
    m_general = AddOptionsPage<COptionsGeneralPropPage, COptionsGeneralPropPageView>(*this, m_values);
    m_directories = AddOptionsPage<COptionsDirectoryPropPage, COptionsDirectoryPropPageView>(*this, m_values);
    m_server = AddOptionsPage<COptionsAS400PropPage, COptionsAS400PropPageView>(*this, m_values);
    m_language = AddOptionsPage<COptionsLanguagePropPage, COptionsLanguagePropPageView>(*this, m_values);
    // F1 opens the topic of the page shown: the frame's own F1 does not reach
    // a modal sheet.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (CWVDDesignerApp* app = CWVDDesignerApp::Instance())
            app->ShowHelp(HelpContext(), HELP_CONTEXT);
    });
}

DWORD COptionsSheet::HelpContext() const
{
    static constexpr UINT kPageDialogs[] = {COptionsGeneralPropPage::IDD, COptionsDirectoryPropPage::IDD,
                                            COptionsAS400PropPage::IDD, COptionsLanguagePropPage::IDD};
    const int page = std::max(GetActiveIndex(), 0);
    return kPageHelpBase + kPageDialogs[page];
}

COptionsSheet::~COptionsSheet() = default;

void COptionsSheet::Fill(const CPreferences& preferences)
{
    ElementColourTableRows& colours = ElementColourTable();
    const auto fields = ColourFields();
    for (size_t row = 0; row < kNoPrintBorderRow; ++row)
        colours[row].colour = preferences.*fields[row];
    m_invertedBorder = Inverted(preferences.*fields[kNoPrintBorderRow]);
    colours[kNoPrintBorderRow].colour = m_invertedBorder;

    FillSheetPreferences(preferences, m_values);
}

bool COptionsSheet::DoModal()
{
    // The first page is made before the window opens, so the window is sized
    // for it rather than for an empty page.
    if (GetActiveIndex() < 0) {
        SetActivePage(0);
        adjustSize();
    }
    return exec() == QDialog::Accepted;
}

bool COptionsSheet::WriteBack(CPreferences& preferences, QString& lastDocumentFolder) const
{
    if (m_values.DefaultDocDirectory != preferences.DefaultDocDirectory)
        lastDocumentFolder = m_values.DefaultDocDirectory;
    TakeSheetPreferences(m_values, preferences);

    bool coloursChanged = false;
    const ElementColourTableRows& colours = ElementColourTable();
    const auto fields = ColourFields();
    for (size_t row = 0; row < kNoPrintBorderRow; ++row) {
        if (colours[row].colour != preferences.*fields[row]) {
            preferences.*fields[row] = colours[row].colour;
            coloursChanged = true;
        }
    }
    if (colours[kNoPrintBorderRow].colour != m_invertedBorder) {
        preferences.*fields[kNoPrintBorderRow] = Inverted(colours[kNoPrintBorderRow].colour);
        coloursChanged = true;
    }
    return coloursChanged;
}

void COptionsSheet::ApplyColourChange(CDesignerDoc* doc, IExplorerPane* explorer)
{
    if (doc == nullptr)
        return;
    doc->RevalidateElements(0);
    if (doc->GetChangeDepth() != 0)
        return;
    doc->UpdateAllViews(nullptr, DocumentHint::OptionsChanged, nullptr);
    if (explorer != nullptr)
        explorer->OnDocumentHint(nullptr, DocumentHint::OptionsChanged);
}

// The application's command: the sheet works on copies and the preferences
// change only after OK, which also writes them.
void CWVDDesignerApp::OnOptions()
{
    CMainFrame* frame = GetMainFrame();
    COptionsSheet sheet(frame);
    sheet.Fill(m_preferences);
    if (!sheet.DoModal())
        return;
    const bool coloursChanged = sheet.WriteBack(m_preferences, LastDocumentFolder);
    // What the user confirmed is kept at once: a crash later in the run must
    // not lose it.
    m_preferences.SavePreferences();
    if (coloursChanged)
        COptionsSheet::ApplyColourChange(GetDocument(), frame != nullptr ? frame->GetExplorerPane() : nullptr);
}
