#include "shared/faxdialogs/ImportProgress.h"

#include "shared/faxdirectory/QorDir.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// The bar counts in thousandths: a file's size may pass what an int holds.
constexpr int kSteps = 1000;

int Steps(std::uint64_t read, std::uint64_t size)
{
    if (size == 0 || read >= size)
        return kSteps;
    return static_cast<int>(read * kSteps / size);
}

} // namespace

CImportProgress::CImportProgress(CQorDir& directory, QWidget* parent, std::chrono::milliseconds delay)
    : m_directory(directory), m_parent(parent), m_delay(delay), m_start(std::chrono::steady_clock::now())
{
    m_directory.SetImportProgress([this](std::uint64_t read, std::uint64_t size) { Report(read, size); });
}

CImportProgress::~CImportProgress()
{
    m_directory.SetImportProgress({});
}

void CImportProgress::Report(std::uint64_t bytesRead, std::uint64_t fileSize)
{
    m_read = bytesRead;
    m_size = fileSize;
    if (!m_window) {
        if (std::chrono::steady_clock::now() - m_start < m_delay)
            return;
        m_window = std::make_unique<QProgressDialog>(m_parent);
        m_window->setWindowTitle(m_parent != nullptr ? m_parent->windowTitle() : QString());
        m_window->setLabelText(m_directory.HostDirectoryName());
        m_window->setCancelButton(nullptr);
        m_window->setRange(0, kSteps);
        m_window->setMinimumDuration(0);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->setWindowModality(Qt::WindowModal);
        m_window->show();
    }
    m_window->setValue(Steps(bytesRead, fileSize));
    // The reading runs on this thread: let the window paint, but take no
    // input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
