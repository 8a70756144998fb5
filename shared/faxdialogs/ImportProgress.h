#pragma once
// The progress of reading the host directory, shown in a small window when
// the reading lasts longer than a moment. For its lifetime it is the
// directory's import progress callback; it takes the callback away again
// when it goes, so the directory never calls into a window that is gone.

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class CQorDir;
class QProgressDialog;
class QWidget;

class CImportProgress
{
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{500};

    CImportProgress(CQorDir& directory, QWidget* parent, std::chrono::milliseconds delay = kDefaultDelay);
    ~CImportProgress();

    CImportProgress(const CImportProgress&) = delete;
    CImportProgress& operator=(const CImportProgress&) = delete;

    // The window, once it has come up; null before.
    QProgressDialog* Window() const { return m_window.get(); }
    // The last report: bytes read and the file's size.
    std::uint64_t BytesRead() const { return m_read; }
    std::uint64_t FileSize() const { return m_size; }

private:
    void Report(std::uint64_t bytesRead, std::uint64_t fileSize);

    CQorDir& m_directory;
    QWidget* m_parent;
    std::chrono::milliseconds m_delay;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<QProgressDialog> m_window;
    std::uint64_t m_read = 0;
    std::uint64_t m_size = 0;
};
