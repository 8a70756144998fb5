#include "designer/resources/catalogue/ui/CatalogueProgressDialog.h"

#include "designer/document/XmlHttp.h"
#include "designer/resources/catalogue/CatalogueStrings.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

CatalogueProgressDialog::CatalogueProgressDialog() = default;

CatalogueProgressDialog::~CatalogueProgressDialog()
{
    End();
}

void CatalogueProgressDialog::Begin()
{
    End();
    m_cancelled = false;
    auto* dialog = new QProgressDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("CatalogueProgress"));
    dialog->setWindowTitle(LoadResString(IDS_DOCSTORE_PROGRESS_TITLE));
    dialog->setWindowModality(Qt::ApplicationModal);
    // Shown and hidden here, not by the dialog's own timer.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(24 * 60 * 60 * 1000);
    dialog->setMinimumWidth(420);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { m_cancelled = true; });
    m_dialog = dialog;
}

void CatalogueProgressDialog::End()
{
    if (m_arrowCursor) {
        QApplication::restoreOverrideCursor();
        m_arrowCursor = false;
    }
    delete m_dialog.data();
    m_dialog = nullptr;
}

void CatalogueProgressDialog::ShowWindow()
{
    if (!m_dialog || m_dialog->isVisible())
        return;
    m_dialog->show();
    // The page's wait cursor would stand over the Cancel button too.
    if (QApplication::overrideCursor() != nullptr && !m_arrowCursor) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        m_arrowCursor = true;
    }
}

CatalogueRequests::Outcome CatalogueProgressDialog::Get(const Step& step, XmlDocument& answer, QString& error)
{
    if (!m_dialog)
        Begin();
    if (m_cancelled)
        return Outcome::Cancelled;

    m_dialog->setLabelText(step.storeName.isEmpty()
                               ? FormatResMessage(IDS_DOCSTORE_PROGRESS_LIST, step.url)
                               : FormatResMessage(IDS_DOCSTORE_PROGRESS_STORE, step.storeName,
                                                  QString::number(step.number), QString::number(step.count)));
    m_dialog->setRange(0, std::max(step.count, 1));
    m_dialog->setValue(std::max(step.number - 1, 0));

    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    bool answered = false;
    QEventLoop loop;
    const QMetaObject::Connection cancel =
        QObject::connect(m_dialog.data(), &QProgressDialog::canceled, &loop, [&] { stop = true; });
    std::thread worker([&] {
        answered = HttpGetXml(step.url, answer, error, stop) != FALSE;
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    if (!m_dialog->isVisible()) {
        // A quick answer shows no window; until the window is up, clicks
        // wait, so that nothing behind it starts another refresh.
        QTimer::singleShot(kShowAfterMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!done)
            ShowWindow();
    }
    while (!done)
        loop.exec();
    worker.join();
    QObject::disconnect(cancel);

    if (m_cancelled || stop)
        return Outcome::Cancelled;
    return answered ? Outcome::Answered : Outcome::Failed;
}

void InstallCatalogueProgressDialog()
{
    SetCatalogueRequests(std::make_shared<CatalogueProgressDialog>());
}
