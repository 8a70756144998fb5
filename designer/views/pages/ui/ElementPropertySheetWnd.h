#pragma once
// The window of the element property sheet: a tool window captioned
// "Properties" over the main frame, one tab per page of the sheet and the
// Pin button at the top right. A page's view is made the first time its tab
// is shown. Closing and deactivation go to the sheet, which hides the window
// without destroying it; "WM_SERIALIZE_LAYOUT" goes to the sheet too. The
// window keeps its place between hide and show: first over the right of the
// frame, then where the user or the stored layout put it. A language change
// (QEvent::LanguageChange) gives it its caption anew.
//
// The frame's shortcuts stay reachable from the sheet, but for keys typed
// bare (digits, letters, Delete), which are the pages' own.
//
// A value a page refused is the user's way in, never a trap: Escape puts
// back what the element holds, and so does every road that hides the
// sheet (the close box, a click into another window of the program), with
// no second report of the value.
//
// The kinds' page views come from the table of element pages
// (ElementPageTable.h); the General page's and the placeholder's are the
// window's own.

#include "designer/views/pages/ElementPropertySheet.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTabWidget;
class QToolButton;

class CElementPropertySheetWnd : public QWidget, public IElementSheetWindow
{
public:
    // The Pin button's bitmaps: normal and pressed, pinned and not.
    enum : int {
        IDB_PINNED = 104,
        IDB_PINNED_DOWN = 105,
        IDB_UNPINNED = 106,
        IDB_UNPINNED_DOWN = 107,
    };

    CElementPropertySheetWnd(CElementPropertySheet& sheet, QWidget* parent);
    ~CElementPropertySheetWnd() override;

    static QPixmap PinBitmap(int id);

    CElementPropertySheet& Sheet() const { return m_sheet; }
    QTabWidget* Tabs() const { return m_tabs; }
    QToolButton* PinButton() const { return m_pin; }
    // The view of a page, or null while it was not shown yet.
    QWidget* PageView(int index) const;

    // ---- IElementSheetWindow
    QWidget* Widget() override { return this; }
    void PagesChanged() override;
    void ClearPages() override;
    int ActivePage() const override;
    void ActivatePage(int index) override;
    bool IsVisible() const override { return isVisible(); }
    void ShowWindow() override;
    void ShowWindowNoActivate() override;
    void HideWindow() override;
    bool IsWindowEnabled() const override { return isEnabled(); }
    void EnableWindow(bool enable) override { setEnabled(enable); }
    void SetRedraw(bool redraw) override { setUpdatesEnabled(redraw); }
    void PinChanged() override;
    QRect NormalRect() const override;
    void MoveTo(QPoint topLeft) override;

    // Makes the sheet with its window for the frame.
    static std::unique_ptr<CElementPropertySheet> Create(IDesignFrame* frame, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Where the window goes when it is first shown.
    QPoint DefaultPlace() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kDefaultMargin = 16;

    void OnCurrentChanged(int index);
    // The screen's room for windows, and a place moved into it whole.
    QRect Available() const;
    QPoint Fitted(QPoint place) const;
    // The size of the sheet with its frame. A window shown again may report
    // a stale frame, smaller than the sheet itself, until it is framed anew.
    QSize FrameSize() const;
    void PlaceDefault();
    // Still where the program last put it, the user never having moved it.
    bool AtDefaultPlace() const;
    // The frame moved or changed its size or state.
    void FollowFrame();
    void PlacePin();
    // The pages' refused values give way to the element's; whether any did.
    bool PutBackRefusedValues();
    // After the window manager activated the window just shown: the keys
    // into the current page, unless they are there already.
    void FocusPageOnActivation();
    // The keys into the current page, unless they are there already.
    void FocusPage();
    void EndKeysAhead();
    // The current page's field with the focus applied as the user turns
    // away; true when its value was refused.
    bool ApplyFieldBeingLeft();

    CElementPropertySheet& m_sheet;
    QTabWidget* m_tabs;
    QToolButton* m_pin;
    bool m_changingPages = false;
    bool m_shownNotYetActive = false;
    // Takes the keys typed into the frame until the window manager has
    // activated the sheet shown for them.
    QPointer<QObject> m_keysAhead;
    std::optional<QPoint> m_place;
    std::optional<QPoint> m_defaultPlace;
};
