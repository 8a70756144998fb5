#include "designer/output/ui/OutputDevicePropPageView.h"

#include "designer/output/ui/OutputDeviceSettingsSheets.h"
#include "platform/ui/ReentryGuard.h"
#include "platform/ui/qt/DialogBinder.h"
#include "platform/ui/qt/UpDownControl.h"
#include "shared/controls/ComboBoxClr.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

#include <utility>

namespace {

class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// What a list that reports its close-up keeps: whether it was dropped down,
// and the call, taken away when the page goes.
class CloseUpNotifier
{
public:
    explicit CloseUpNotifier(std::function<void()> closedUp) : m_closedUp(std::move(closedUp)) {}

    // The page is going: a list still open tells it nothing.
    void Disarm() { m_closedUp = nullptr; }

protected:
    void Opened() { m_open = true; }
    bool IsOpen() const { return m_open; }
    // Qt also hides the popup when the box is hidden, the dying page's
    // children included: only a list that was dropped down closes up.
    bool TakeOpen() { return std::exchange(m_open, false); }
    void ClosedUp()
    {
        if (m_closedUp)
            m_closedUp();
    }

private:
    std::function<void()> m_closedUp;
    bool m_open = false;
};

namespace {

template <class Box>
class CloseUpComboBox : public Box, public CloseUpNotifier
{
public:
    CloseUpComboBox(QWidget* parent, std::function<void()> closedUp) : Box(parent), CloseUpNotifier(std::move(closedUp))
    {
        // The arrow keys on the closed list choose without dropping it down.
        QObject::connect(this, &QComboBox::activated, this, [this] {
            if (std::exchange(m_closing, false) || !IsOpen())
                ClosedUp();
        });
    }

    void showPopup() override
    {
        Opened();
        Box::showPopup();
    }

    void hidePopup() override
    {
        const bool wasOpen = TakeOpen();
        Box::hidePopup();
        if (!wasOpen)
            return;
        // The list closes before the box takes the entry clicked or
        // confirmed with Enter: the page hears of it once the entry is
        // current, or, when none was chosen (Esc, a click outside), once
        // the events of this close are through.
        m_closing = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (std::exchange(m_closing, false))
                    ClosedUp();
            },
            Qt::QueuedConnection);
    }

private:
    bool m_closing = false;
};

class FocusOutFilter : public QObject
{
public:
    FocusOutFilter(QObject* parent, QWidget* watched, std::function<bool()> handler)
        : QObject(parent), m_watched(watched), m_handler(std::move(handler))
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_leftForOk = false;
        // A list or menu that pops up keeps the focus where it was.
        if (event->type() == QEvent::FocusOut
            && LeavesControl(*static_cast<QFocusEvent*>(event), static_cast<QWidget*>(watched))
            && !GivesUp(static_cast<QWidget*>(watched)->window())) {
            // The check waits for OK itself, which makes it whatever way
            // OK comes (a click, Enter, its letter): a box shown as the
            // click begins would let the click finish with the value the
            // check put back, and accept it.
            if (GoesToOk(static_cast<QWidget*>(watched)->window()))
                m_leftForOk = true;
            else
                (void)Leave();
        }
        return QObject::eventFilter(watched, event);
    }

    // Whether the check of leaving the control is what accepting the page
    // must make first: the control has the focus (Enter and a button's
    // letter leave it there), or was left for OK.
    bool LeavesOnAccept() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return m_leftForOk || (focus != nullptr && (focus == m_watched || m_watched->isAncestorOf(focus)));
    }

    // The check of leaving the control; false when it refused. A message
    // the check shows takes the focus without a second run.
    bool Leave()
    {
        m_leftForOk = false;
        if (auto scope = m_guard.TryEnter())
            return m_handler();
        return true;
    }

private:
    // The focus goes to the window's OK (a button that accepts it).
    static bool GoesToOk(const QWidget* window)
    {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        auto* buttons = button != nullptr ? qobject_cast<QDialogButtonBox*>(button->parentWidget()) : nullptr;
        return buttons != nullptr && button->window() == window
               && buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
    }

    // The focus leaves for the sheet's Cancel, or with the sheet closing
    // without its OK: what the user typed goes with the sheet, unchecked.
    static bool GivesUp(const QWidget* window)
    {
        if (COutputDeviceSettingsSheet::GivenUp(window) || !window->isVisible())
            return true;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        auto* buttons = button != nullptr ? qobject_cast<QDialogButtonBox*>(button->parentWidget()) : nullptr;
        return buttons != nullptr && button->window() == window
               && buttons->buttonRole(button) == QDialogButtonBox::RejectRole;
    }

    QWidget* m_watched;
    std::function<bool()> m_handler;
    ReentryGuard m_guard;
    bool m_leftForOk = false;
};

} // namespace

COutputDevicePropPageView::COutputDevicePropPageView(COutputDevicePropPage& model, QWidget* parent)
    : QWidget(parent), CDialogControls(this, model.GetDialogId()), m_model(model)
{}

COutputDevicePropPageView::~COutputDevicePropPageView()
{
    for (QObject* filter : m_focusOutFilters)
        delete filter;
    // The controls go after this page: whatever they still say while Qt
    // takes them down (a hidden list, an edit losing the focus) reaches no
    // handler of the page.
    for (QWidget* control : findChildren<QWidget*>())
        control->blockSignals(true);
    for (CloseUpNotifier* list : m_closeUpLists)
        list->Disarm();
    m_model.DetachWindow();
}

bool COutputDevicePropPageView::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate)
        ReadDialogModel(m_model, this);
    const bool done = m_model.UpdateData(saveAndValidate);
    Show();
    if (!done)
        FocusFailedControl();
    return done;
}

bool COutputDevicePropPageView::LeaveFocusedControl()
{
    for (QObject* object : m_focusOutFilters) {
        auto* filter = static_cast<FocusOutFilter*>(object);
        if (filter->LeavesOnAccept())
            return filter->Leave();
    }
    return true;
}

bool COutputDevicePropPageView::Apply()
{
    ReadDialogModel(m_model, this);
    if (m_model.OnApply())
        return true;
    FocusFailedControl();
    return false;
}

void COutputDevicePropPageView::Activate()
{
    ReadDialogModel(m_model, this);
    m_model.OnSetActive();
    Show();
}

void COutputDevicePropPageView::InitDialog()
{
    m_model.AttachWindow([this] { Show(); });
    m_model.OnInitDialog();
    for (const COutputDevicePropPage::UpDown& upDown : m_model.GetUpDowns()) {
        if (auto* control = FindDialogControl<CUpDownControl>(this, upDown.id)) {
            control->SetRange(upDown.minimum, upDown.maximum);
            control->SetWrap(true);
        }
    }
    Show();
}

bool COutputDevicePropPageView::Forward(const std::function<bool()>& handler)
{
    ReadDialogModel(m_model, this);
    const bool done = handler();
    Show();
    if (!done)
        FocusFailedControl();
    return done;
}

void COutputDevicePropPageView::Show()
{
    ShowDialogModel(m_model, this);
    AfterShow();
}

void COutputDevicePropPageView::FocusFailedControl()
{
    FocusDialogControl(this, m_model.RefusedControl());
}

QHBoxLayout* COutputDevicePropPageView::NumberWithUpDown(int editId, int upDownId, int width)
{
    QLineEdit* edit = NumberEdit(editId);
    edit->setFixedWidth(width);
    auto* field = new QHBoxLayout;
    field->setSpacing(0);
    field->addWidget(edit);
    field->addWidget(UpDown(upDownId, edit));
    return field;
}

QLineEdit* COutputDevicePropPageView::UpperEdit(int id, int maxChars)
{
    QLineEdit* edit = Edit(id, maxChars);
    edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

void COutputDevicePropPageView::OnFocusOut(QWidget* widget, std::function<bool()> handler)
{
    // An editable box keeps the focus itself and hands the events to its edit.
    auto* filter = new FocusOutFilter(this, widget, std::move(handler));
    m_focusOutFilters.push_back(filter);
    widget->installEventFilter(filter);
}

void COutputDevicePropPageView::ChainTabOrder(const std::vector<int>& ids)
{
    QWidget* previous = nullptr;
    for (const int id : ids) {
        QWidget* widget = FindDialogControl(this, id);
        if (!widget)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

template <class Box>
Box* COutputDevicePropPageView::CloseUpList(int id, std::function<void()> closedUp)
{
    auto* box = new CloseUpComboBox<Box>(this, [this, closedUp = std::move(closedUp)] {
        (void)Forward([&closedUp] {
            closedUp();
            return true;
        });
    });
    // Lists are often filled after the page was shown (a refresh from the
    // host): each fill widens the list to its longest name.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_closeUpLists.push_back(box);
    return NameDialogControl<Box>(box, id);
}

QComboBox* COutputDevicePropPageView::DropListWithCloseUp(int id, std::function<void()> closedUp)
{
    return CloseUpList<QComboBox>(id, std::move(closedUp));
}

CComboBoxClr* COutputDevicePropPageView::ColourDropListWithCloseUp(int id, std::function<void()> closedUp)
{
    return CloseUpList<CComboBoxClr>(id, std::move(closedUp));
}
