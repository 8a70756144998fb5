#include "platform/ui/qt/QtPromptService.h"

#include "platform/ui/FileFilter.h"
#include "platform/ui/FileKinds.h"
#include "platform/ui/qt/CommandLinkDialog.h"
#include "platform/ui/qt/ListChoiceDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

QtPromptService::CommandLinkHook g_commandLinkHook;

bool canShowDialogs()
{
    const QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    // A splash window goes when its time is up and would take a box shown
    // over it along, unanswered.
    if (active && active->windowType() == Qt::SplashScreen)
        return nullptr;
    return active;
}

QMessageBox::Icon boxIcon(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton boxButton(int result)
{
    switch (result) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

// A box grows a line for every line of its text; past a screen's worth its
// buttons would fall off the screen, so the text scrolls instead.
void KeepTallTextOnScreen(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (label == nullptr || grid == nullptr)
        return;
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int tallest = screen ? screen->availableGeometry().height() / 2 : 400;
    if (label->sizeHint().height() <= tallest)
        return;
    auto* scroller = new QScrollArea(&box);
    scroller->setObjectName(QStringLiteral("kwvd_msgbox_scroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setMinimumWidth(label->sizeHint().width() + 24);
    scroller->setFixedHeight(tallest);
    grid->replaceWidget(label, scroller);
    scroller->setWidget(label);
}

// Qt sizes a box by its text and leaves its title only a little room; a
// window manager's title bar, with the window's icon and its buttons beside
// the title, needs more, and cuts the title of a box with a short text
// ("KWV... ner"). The box is kept wide enough for its whole title in a bold
// face and five buttons as wide as the bar is high, within the screen.
class WholeTitleBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::WindowTitleChange:
            KeepTitleWhole();
            break;
        default:
            break;
        }
        return handled;
    }

private:
    void KeepTitleWhole()
    {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int bar = metrics.height() + 8;
        int needed = metrics.horizontalAdvance(windowTitle()) + 5 * bar;
        if (const QScreen* where = screen())
            needed = std::min(needed, where->availableGeometry().width());
        // The box's own sizing fixes its size; the width the window system
        // last reported may still be an earlier one, so the fixed size is
        // what is compared and kept.
        if (minimumWidth() < needed)
            setFixedSize(needed, minimumHeight() > 0 ? minimumHeight() : height());
    }
};

// The Type column names the programs' own kinds; every other file is
// named by the desktop's MIME database, as before.
class OwnKindsIconProvider : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isFile()) {
            const QString own = OwnFileKindName(info.suffix());
            if (!own.isEmpty())
                return own;
        }
        return QFileIconProvider::type(info);
    }
};

// Qt's chooser reads quotation marks in the typed name as marks around
// several names and keeps only what stands between them: "my "best"
// form.wvd" would save best.wvd, and ask to replace a file the user never
// named. A chooser of one file takes a whole name in quotes; a name with a
// quotation mark inside it is refused, as the system's file names cannot
// hold one, and the keys stay in the name field.
class OneNameChooser : public QFileDialog
{
public:
    OneNameChooser(QWidget* parent, const QString& title, const QString& folder,
                   std::function<void(const QString&)> refuse)
        : QFileDialog(parent, title, folder), m_refuse(std::move(refuse))
    {}

    static bool HoldsAQuoteInside(const QString& typed)
    {
        const QString name = typed.trimmed();
        if (!name.contains(u'"'))
            return false;
        const bool wholeInQuotes =
            name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"') && name.count(u'"') == 2;
        return !wholeInQuotes;
    }

    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (fileMode() != QFileDialog::ExistingFiles && edit != nullptr && edit->isVisible()
            && HoldsAQuoteInside(edit->text())) {
            const QString typed = edit->text();
            m_refuse(typed.trimmed());
            // Qt selected the files the quotes named as the name was typed;
            // left selected, they would join the next name typed.
            for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
                if (view->selectionModel() != nullptr)
                    view->selectionModel()->clearSelection();
            }
            edit->setText(typed);
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return;
        }
        QFileDialog::accept();
    }

private:
    std::function<void(const QString&)> m_refuse;
};

} // namespace

// The chooser's detail columns start at widths measured on sample texts
// without the cell's margins, and a chooser shown before may have left its
// column widths in Qt's settings, where the next one takes them up. Each
// detail column is widened to its widest text as the folder's rows come in;
// the name column takes what is left of the list's width (it scrolls its
// long names itself), so the list never needs a horizontal scroll bar, and
// the chooser grows (within the screen) to keep the name some room.
void KeepChooserReadable(QFileDialog& dialog)
{
    // Read from the worker thread that names the rows; it holds no state.
    static OwnKindsIconProvider ownKinds;
    dialog.setIconProvider(&ownKinds);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (view == nullptr || model == nullptr)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const auto widen = [&dialog, view, header] {
        int details = 0;
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int needed = std::max(header->sectionSizeHint(column),
                                        static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
            if (header->sectionSize(column) < needed)
                header->resizeSection(column, needed);
            details += header->sectionSize(column);
        }
        const int nameRoom = view->fontMetrics().averageCharWidth() * 24;
        const int short_ = details + nameRoom - view->viewport()->width();
        if (short_ <= 0)
            return;
        const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
        const int widest = screen ? screen->availableGeometry().width() : dialog.width() + short_;
        dialog.resize(std::min(widest, dialog.width() + short_), dialog.height());
    };
    // Rows come from a worker thread: measured once they are in the view.
    const auto later = [&dialog, widen] { QTimer::singleShot(0, &dialog, widen); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &dialog, later);
    later();
}

int QtPromptService::DoMessageBox(const QString& text, const QString& caption, UINT type)
{
    return ShowMessageBox(text, caption, type, nullptr);
}

int QtPromptService::DoClosableMessageBox(const QString& text, const QString& caption, UINT type,
                                          PromptBoxCloser& closer)
{
    return ShowMessageBox(text, caption, type, &closer);
}

int QtPromptService::ShowMessageBox(const QString& text, const QString& caption, UINT type, PromptBoxCloser* closer)
{
    if (!canShowDialogs())
        return MessageBoxCancelResult(type);

    WholeTitleBox box(dialogParent());
    box.setWindowTitle(caption);
    // A file name or host text may hold "<"; the system's boxes never read markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(boxIcon(type));

    const std::vector<int> results = MessageBoxResults(type);
    std::vector<QPushButton*> buttons;
    for (const int result : results)
        buttons.push_back(box.addButton(boxButton(result)));
    const std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    box.setEscapeButton(buttons[0]);
    const int cancel = MessageBoxCancelResult(type);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i] == cancel)
            box.setEscapeButton(buttons[i]);
    }

    KeepTallTextOnScreen(box);
    // Closed by its caller as the user's Escape would close it.
    if (closer != nullptr)
        closer->Attach([&box] { box.escapeButton()->click(); });
    box.exec();
    if (closer != nullptr)
        closer->Detach();
    const QAbstractButton* clicked = box.clickedButton();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == clicked)
            return results[i];
    }
    return cancel;
}

QtPromptService::CommandLinkHook QtPromptService::SetCommandLinkHook(CommandLinkHook hook)
{
    return std::exchange(g_commandLinkHook, std::move(hook));
}

std::optional<int> QtPromptService::DoCommandLink(const CommandLinkRequest& request)
{
    if (!canShowDialogs())
        return std::nullopt;
    if (g_commandLinkHook) {
        const CommandLinkHook hook = g_commandLinkHook;
        return hook(request, dialogParent());
    }
    CommandLinkDialog dialog(request, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ChosenId();
}

int QtPromptService::DoListChoice(const ListChoiceRequest& request)
{
    if (!canShowDialogs())
        return -1;
    ListChoiceDialog dialog(request, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.ChosenIndex();
}

FileDialogResult QtPromptService::DoFileDialog(FileDialogKind kind, const FileDialogRequest& request)
{
    if (!canShowDialogs())
        return {};
    OneNameChooser dialog(dialogParent(), request.title, request.initialFolder, [this, &request](const QString& typed) {
        ShowMessageBox(
            QStringLiteral("%1\nThe file name is not valid: a file name cannot hold a quotation mark (\").").arg(typed),
            request.title, MB_OK | MB_ICONEXCLAMATION, nullptr);
    });
    const std::vector<FileFilter> filters = ParseFileFilter(request.filter);
    const QStringList nameFilters = ToNameFilters(filters);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        if (request.filterIndex >= 1 && request.filterIndex <= nameFilters.size())
            dialog.selectNameFilter(nameFilters[request.filterIndex - 1]);
    }
    // Host files come in upper case ("INVOICE.JVX"): patterns match without
    // regard to case, as the system's users expect.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    switch (kind) {
    case FileDialogKind::Open:
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogKind::OpenMultiple:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogKind::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!request.confirmOverwrite)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    }
    QString suffix = request.defaultExtension;
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (!suffix.isEmpty()) {
        dialog.setDefaultSuffix(suffix);
        // As the system's choosers: a name without an extension gets the
        // one of the file type chosen, when that type has one.
        const auto followFilter = [&dialog, &filters, &nameFilters, suffix](const QString& chosen) {
            const qsizetype at = nameFilters.indexOf(chosen);
            QString extension = suffix;
            if (at >= 0 && filters[size_t(at)].patterns.size() == 1) {
                const QString pattern = filters[size_t(at)].patterns.front().trimmed();
                if (pattern.startsWith(QLatin1String("*.")) && !pattern.mid(2).contains(u'*')
                    && !pattern.mid(2).contains(u'?'))
                    extension = pattern.mid(2);
            }
            dialog.setDefaultSuffix(extension);
        };
        if (kind == FileDialogKind::Save) {
            followFilter(dialog.selectedNameFilter());
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
        }
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    KeepChooserReadable(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Two entries may read alike: the first of them counts.
    return {dialog.selectedFiles(), static_cast<int>(nameFilters.indexOf(dialog.selectedNameFilter())) + 1};
}

QString QtPromptService::DoFolderDialog(const QString& title, const QString& initialFolder)
{
    if (!canShowDialogs())
        return {};
    QFileDialog dialog(dialogParent(), title, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    KeepChooserReadable(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.front();
}

std::optional<COLORREF> QtPromptService::DoColourDialog(COLORREF initial)
{
    if (!canShowDialogs())
        return std::nullopt;
    QColorDialog dialog(QColor(int(initial & 0xFFu), int((initial >> 8) & 0xFFu), int((initial >> 16) & 0xFFu)),
                        dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    return static_cast<COLORREF>(chosen.red()) | (static_cast<COLORREF>(chosen.green()) << 8)
           | (static_cast<COLORREF>(chosen.blue()) << 16);
}

void QtPromptService::DoBeep(UINT)
{
    if (canShowDialogs())
        QApplication::beep();
}

void QtPromptService::ShowWaitCursor(bool show)
{
    if (show && canShowDialogs()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_overrideCursorSet = true;
    } else if (!show && m_overrideCursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_overrideCursorSet = false;
    }
}

bool InstallQtPrompts()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    SetPrompts(std::make_shared<QtPromptService>());
    return true;
}

bool IsHeadlessPlatform()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}
