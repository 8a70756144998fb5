#pragma once
// The Options sheet: a modal navigation sheet with the General, Directories,
// Server and Language pages, which edit the sheet's copy of the preferences.
// Fill copies the preferences the pages declare into it (and the colours
// into ElementColourTable(), the no-print border inverted); WriteBack takes
// them back, with the rows' rules, after OK. Anything but OK changes nothing.

#include "designer/preferences/Preferences.h"
#include "platform/app/NavigationSheet.h"
#include "platform/framework/Types.h"

class CDesignerDoc;
class COptionsAS400PropPage;
class COptionsDirectoryPropPage;
class COptionsGeneralPropPage;
class COptionsLanguagePropPage;
class IExplorerPane;

// The sheet's copy of the preferences, a base of the sheet so that it
// outlives the pages and views that point at it. Until Fill, the declared
// defaults.
struct OptionsSheetValues
{
    OptionsSheetValues();
    CPreferences m_values;
};

class COptionsSheet : private OptionsSheetValues, public CNavigationSheet
{
public:
    static constexpr UINT IDS_OPTIONS = 328;
    static constexpr DWORD kPageHelpBase = 0x20000;

    explicit COptionsSheet(QWidget* parent = nullptr);
    ~COptionsSheet() override;

    // The pages, which the sheet owns.
    COptionsGeneralPropPage& General() const { return *m_general; }
    COptionsDirectoryPropPage& Directories() const { return *m_directories; }
    COptionsAS400PropPage& Server() const { return *m_server; }
    COptionsLanguagePropPage& Language() const { return *m_language; }

    void Fill(const CPreferences& preferences);
    // Runs the sheet; true on OK.
    bool DoModal();
    // After OK: the pages' values into the preferences; a new documents
    // folder also becomes lastDocumentFolder. True when a colour changed.
    bool WriteBack(CPreferences& preferences, QString& lastDocumentFolder) const;

    // After a colour change: the document's elements re-read their colours,
    // and, outside a change transaction, its views and the explorer redraw.
    static void ApplyColourChange(CDesignerDoc* doc, IExplorerPane* explorer);

    // The help topic of the page shown (0x20000 + its dialog id), which F1
    // opens.
    DWORD HelpContext() const;

private:
    COptionsGeneralPropPage* m_general = nullptr;
    COptionsDirectoryPropPage* m_directories = nullptr;
    COptionsAS400PropPage* m_server = nullptr;
    COptionsLanguagePropPage* m_language = nullptr;
    // The no-print border as the sheet was given it, inverted.
    COLORREF m_invertedBorder = 0;
};

// The sheet's texts in the string table; harmless again.
void RegisterOptionsStrings();
