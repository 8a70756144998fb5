#pragma once
// The model of one page of the Options sheet, without its widgets: the state
// of its controls by id, bound to the sheet's copy of the preferences. Each
// control edits the preference declared for it (PreferenceRows), with its
// range or length as the check; a page never shown keeps what the copy was
// given. Its view (COptionsPropPageView) maps the ids to widgets.

#include "platform/ui/DialogModel.h"

class CPreferences;

#include <QString>

class COptionsPropPage : public CDialogModel
{
public:
    ~COptionsPropPage() override;

    // The view was made: lists filled, members shown.
    virtual void OnInitDialog() { Push(); }
    // The sheet's OK, after the page's values were taken.
    virtual void OnOK() {}

    // The title of the folder choosers of the pages.
    static QString SelectDirectoryTitle();
    // A chosen folder as the pages keep it: with a closing separator.
    static QString WithClosingSeparator(const QString& folder);

    // The preferences the page edits: the sheet's copy.
    CPreferences& Values() const { return m_values; }
    // The length the preference of the page's control may take; 0: any.
    int MaxChars(int controlId) const;

protected:
    COptionsPropPage(UINT dialogId, CPreferences& values) : CDialogModel(dialogId), m_values(values) {}

    // The control bound to the preference declared for it.
    void BindPreference(int controlId);

    // Asks for a folder, starting at initialFolder: the folder with its
    // separator, or empty on cancel.
    QString BrowseForFolder(const QString& initialFolder);

private:
    CPreferences& m_values;
};
