#include "designer/shell/host/ExportToAS400UsingSocketsDlg.h"

#include "designer/document/ExportChoice.h"
#include "designer/resources/AS400Name.h"
#include "designer/shell/WholeValueField.h"
#include "platform/app/DialogControls.h"
#include "platform/framework/Clock.h"
#include "platform/framework/Exceptions.h"
#include "platform/ui/DialogTextId.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "shared/controls/PictureEx.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using SocketsDlg = CExportToAS400UsingSocketsDlg;

bool IsUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

void RegisterExportToAS400UsingSocketsDlgStrings()
{
    static const StringTable::Entry kEntries[] = {
        {DialogTextId(SocketsDlg::IDD, 0), "Export To Server"},
        {DialogTextId(SocketsDlg::IDD, SocketsDlg::IDC_NAME), "Name:"},
        {DialogTextId(SocketsDlg::IDD, SocketsDlg::IDC_VERSION), "Version:"},
        {DialogTextId(SocketsDlg::IDD, SocketsDlg::IDC_AUTO_IMPORT), "Automatically Import into KWVD"},
        {DialogTextId(SocketsDlg::IDD, SocketsDlg::IDC_OVERWRITE), "Overwrite Existing"},
        {DialogTextId(SocketsDlg::IDD, SocketsDlg::IDOK_EXPORT), "Export"},
        {DialogTextId(SocketsDlg::IDD, SocketsDlg::IDCANCEL_EXPORT), "Cancel"},
    };
    StringTable::Add(kEntries);
}

CExportToAS400UsingSocketsDlg::CExportToAS400UsingSocketsDlg(CDesignerDoc* doc, Upload upload, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_upload(std::move(upload))
{
    RegisterExportToAS400UsingSocketsDlgStrings();
    setObjectName(QStringLiteral("ExportToAS400UsingSocketsDlg"));
    const CDialogControls controls(this, IDD);
    setWindowTitle(controls.Text(0));

    m_name = controls.Edit(IDC_NAME, kNameLength);
    ShowWholeValue(m_name, kNameLength);
    m_versions = controls.DropList(IDC_VERSION);
    m_autoImportCheck = controls.Check(IDC_AUTO_IMPORT);
    m_overwriteCheck = controls.Check(IDC_OVERWRITE);
    m_picture = controls.Control<CPictureEx>(IDC_PICTURE);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_export = controls.Button(buttons, IDOK_EXPORT, QDialogButtonBox::AcceptRole);
    m_export->setDefault(true);
    m_cancel = controls.Button(buttons, IDCANCEL_EXPORT, QDialogButtonBox::RejectRole);
    connect(m_export, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);

    auto* fields = new QGridLayout;
    fields->addWidget(controls.Label(IDC_NAME), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(controls.Label(IDC_VERSION), 1, 0);
    fields->addWidget(m_versions, 1, 1);
    fields->addWidget(m_autoImportCheck, 2, 0, 1, 2);
    fields->addWidget(m_overwriteCheck, 3, 0, 1, 2);
    fields->addWidget(m_status, 4, 0, 1, 2);

    auto* side = new QVBoxLayout;
    side->addWidget(buttons);
    side->addStretch(1);
    side->addWidget(m_picture, 0, Qt::AlignHCenter);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(side);

    m_model.BindText(IDC_NAME, &m_memberName, kNameLength);
    m_model.BindSelection(IDC_VERSION, &m_versionIndex);
    m_model.BindCheck(IDC_AUTO_IMPORT, &m_autoImport);
    m_model.BindCheck(IDC_OVERWRITE, &m_overwrite);
}

CExportToAS400UsingSocketsDlg::~CExportToAS400UsingSocketsDlg()
{
    m_picture->Stop();
}

int CExportToAS400UsingSocketsDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CExportToAS400UsingSocketsDlg::OnInitDialog()
{
    const QSignalBlocker quiet(m_versions);
    m_versions->clear();
    QStringList items;
    m_versionIndex = -1;
    for (int version = kNewestExportVersion; version >= kOldestExportVersion; --version) {
        if (version == m_version)
            m_versionIndex = static_cast<int>(items.size());
        const QString text = QString::asprintf("Version %d", version);
        items << text;
        m_versions->addItem(text, version);
    }
    m_model.Control(IDC_VERSION).items = items;
    UpdateData(m_model, this, false);
    if (m_picture->Load(IDR_BUSY_GIF, QStringLiteral("GIF")))
        m_picture->DrawFirstFrame();
}

void CExportToAS400UsingSocketsDlg::EnableControls(bool enable)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_versions, m_name, m_autoImportCheck, m_overwriteCheck, m_export, m_cancel})
        control->setEnabled(enable);
}

void CExportToAS400UsingSocketsDlg::OnOK()
{
    if (m_uploading || !UpdateData(m_model, this, true))
        return;
    m_version = m_versionIndex >= 0 && m_versionIndex < m_versions->count()
                    ? m_versions->itemData(m_versionIndex).toInt()
                    : kNewestExportVersion;
    if (!m_doc) {
        accept();
        return;
    }

    QString valid = m_memberName;
    if (MakeValidAS400Name(valid)) {
        const int answer = Prompts().MessageBox(FormatResMessage(IDS_INVALID_MEMBER_NAME, m_memberName, valid), {},
                                                MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES)
            return;
        m_memberName = valid;
        m_name->setText(valid);
    }

    EnableControls(false);
    m_cancel->setEnabled(true);
    m_picture->Draw();
    m_uploading = true;
    m_cancelRequested = false;
    m_shownFile.clear();
    m_status->clear();
    qApp->installEventFilter(this);
    int result = 0;
    bool closeAnyway = false;
    {
        CWaitCursor wait;
        try {
            result = m_upload ? m_upload(m_memberName, m_version, m_autoImport ? TRUE : FALSE,
                                         m_overwrite ? TRUE : FALSE, this)
                              : 0;
        } catch (const CException& error) {
            ReportError(error);
            closeAnyway = true;
        }
    }
    qApp->removeEventFilter(this);
    m_uploading = false;
    m_status->clear();
    if (result != 0 || closeAnyway || m_cancelRequested) {
        m_picture->Stop();
        done(result != 0 ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    m_picture->Stop();
    EnableControls(true);
}

void CExportToAS400UsingSocketsDlg::RequestCancel()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
    m_status->setText(QStringLiteral("Cancelling..."));
}

void CExportToAS400UsingSocketsDlg::reject()
{
    // While an upload runs, Cancel, Escape and the close box stop it; the
    // dialog closes once it has stopped.
    if (m_uploading) {
        RequestCancel();
        return;
    }
    QDialog::reject();
}

void CExportToAS400UsingSocketsDlg::closeEvent(QCloseEvent* event)
{
    if (m_uploading) {
        event->ignore();
        RequestCancel();
        return;
    }
    QDialog::closeEvent(event);
}

bool CExportToAS400UsingSocketsDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Input for any other window would run its commands inside this upload.
    if (m_uploading && IsUserInput(event)) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        const QWidget* window = widget ? widget->window() : nullptr;
        if (window && window != this && window != QApplication::activeModalWidget())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CExportToAS400UsingSocketsDlg::FileProgress(const QString& name, qint64 sent, qint64 size)
{
    if (m_cancelRequested)
        return;
    const bool newFile = name != m_shownFile;
    // The process's clock, so a test can step it; one set back shows at once.
    const qint64 now = kwvd::Clock::Now().toMSecsSinceEpoch();
    if (!newFile && sent != size && m_shownAtMs && now >= *m_shownAtMs && now - *m_shownAtMs < kProgressIntervalMs)
        return;
    m_shownFile = name;
    m_shownAtMs = now;
    const QLocale locale;
    m_status->setText(
        QStringLiteral("Sending %1: %2 of %3 bytes").arg(name, locale.toString(sent), locale.toString(size)));
}

bool CExportToAS400UsingSocketsDlg::KeepGoing()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_cancelRequested;
}
