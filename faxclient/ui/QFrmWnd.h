#pragma once
// CQFrmWnd, the queue window's child frame inside the main frame's MDI
// area: the dialog bar (template 107) on top, with the user filter, the
// queue type, Refresh (also F5) and the light that shows whether the list is
// complete, and the queue view under it. The bar's visibility starts from
// the main frame's Queue_Toolbar setting and goes back to it when the frame
// goes; command 32780 toggles it.
//
// CreateQueueWindow is what the queue template makes for each queue
// document: the frame with its view, in the main frame's MDI area.

#include "platform/app/CmdTarget.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <string>

class CDocument;
class CMainFrame;
class IUserNameList;
class CQueueDoc;
class CQueueView;
class QComboBox;
class QLabel;
class QPushButton;

class CQFrmWnd : public QMdiSubWindow, public CCmdTarget
{
public:
    static constexpr int kDialogBarTemplate = 107;
    static constexpr int IDC_USER = 1055;
    static constexpr int IDC_REFRESH = 1056;
    static constexpr int IDC_TYPE = 1057;
    static constexpr int IDC_LIGHT = 1058;
    // The user box takes at most this much of what was typed.
    static constexpr int kUserNameLength = 10;

    // userNames: the names the user box offers and takes; barSetting: where
    // the bar's visibility starts from and goes back to. Both belong to
    // owner: once it goes, neither is touched.
    CQFrmWnd(QObject& owner, IUserNameList& userNames, int& barSetting);
    ~CQFrmWnd() override;

    void SetView(CQueueView* view);
    CQueueView* View() const { return m_view; }
    void SetDocument(CQueueDoc* document) { m_document = document; }
    CQueueDoc* Document() const { return m_document; }

    // The user and type boxes and the light from the document.
    void UpdateDialogBar();
    // The light alone, when the document's list state changed.
    void SyncLight();
    // Button 1056 and F5: the list the boxes name, asked for again.
    void OnRefresh();
    // Command 32780.
    void OnViewQueueToolbar();
    bool IsDialogBarVisible() const { return m_barVisible; }
    // The bar's visibility into the main frame's settings; once, at the end.
    void SaveState();
    // The same while the window stays.
    void RecordState();

    QWidget* DialogBar() const { return m_bar; }
    QComboBox* UserBox() const { return m_user; }
    QComboBox* TypeBox() const { return m_type; }
    QLabel* Light() const { return m_light; }
    bool LightShowsComplete() const { return m_lightComplete; }
    int LightShown() const { return m_lightIcon; }

    // A user name as the bar takes it: upper-cased, cut before its first
    // blank.
    static std::string FilterUser(const QString& text);

private:
    // The light's icon for the document's state, and showing it.
    int LightIcon() const;
    void ShowLight(int icon);
    // The light's tip: the status pane's words for the same state.
    QString LightTip() const;
    void AddUserToBox(const QString& name);

    QPointer<QObject> m_owner;
    IUserNameList& m_userNames;
    int& m_barSetting;
    CQueueDoc* m_document = nullptr;
    CQueueView* m_view = nullptr;
    QWidget* m_bar = nullptr;
    QComboBox* m_user = nullptr;
    QComboBox* m_type = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_light = nullptr;
    bool m_barVisible = true;
    bool m_lightComplete = false;
    int m_lightIcon = 0;
    bool m_saved = false;
};

// The queue window of document in frame's MDI area, made and shown as the
// queue template asks; null for a document of another kind.
QMdiSubWindow* CreateQueueWindow(CDocument& document, CMainFrame& frame);
