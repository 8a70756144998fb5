// The core loads libtiff at its first TIFF read or write. Each row runs in a
// process of its own that has not used TIFF yet, with KWVD_TIFF_LIBRARY
// naming the library to load: without a usable one every TIFF open and save
// fails the way an unreadable or unwritable file does, said once in a
// warning that names the library and to a program that asks why (for the
// user's box), and the other formats go on working.

#include "platform/imaging/Pictra.h"
#include "tests/support/FaxStreams.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using faxtest::Bytes;

namespace {

struct TiffRow
{
    const char* name;
    const char* library; // null: the build's own libtiff
    std::string warning; // empty: libtiff is there
};

std::vector<std::string>& Warnings()
{
    static std::vector<std::string> warnings;
    return warnings;
}

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        Warnings().push_back(text.toStdString());
}

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Save(PtImage image, const fs::path& path, const char* extension)
{
    const std::string text = "FILENAME = " + path.string() + "\rEXTENSION = " + extension;
    OptionBlockHandle block = PtOptionBlockFromText(text.c_str());
    const int written = PtSaveImage(image, block);
    PtFreeOptionBlock(block);
    return written != 0;
}

// Runs in the child: every fault is written to stderr and the exit code is
// their number.
[[noreturn]] void OpenAndSaveTiff(const TiffRow& row)
{
    if (row.library)
        ::setenv("KWVD_TIFF_LIBRARY", row.library, 1);
    else
        ::unsetenv("KWVD_TIFF_LIBRARY");
    qInstallMessageHandler(KeepWarning);
    int faults = 0;
    auto check = [&faults](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "fault: %s\n", what);
            ++faults;
        }
    };

    std::string pattern = (fs::temp_directory_path() / "kwvd-tiff-loading-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::_Exit(100);
    const fs::path dir = pattern;
    const fs::path fax = dir / "fax.tif";
    const fs::path png = dir / "page.png";
    const fs::path saved = dir / "saved.tif";
    const fs::path mmr = dir / "saved.mmr";
    const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    // Made with the test's own libtiff and Qt, before the core meets either.
    QImage blank(40, 20, QImage::Format_Mono);
    blank.fill(0);
    if (!faxtest::WriteG4Tiff(fax.string(), {faxtest::TextPage(96, 48, 7)})
        || !blank.save(QString::fromStdString(png.string())))
        std::_Exit(101);
    std::ofstream(saved, std::ios::binary).write(reinterpret_cast<const char*>(earlier.data()), earlier.size());

    const bool available = row.warning.empty();
    PtImage tiff = PtOpenImage(fax.c_str());
    check((tiff != nullptr) == available, available ? "the TIFF fax does not open" : "the TIFF fax opens");
    PtFreeImage(tiff);

    PtImage page = PtOpenImage(png.c_str());
    check(page != nullptr, "the PNG page does not open");
    if (page) {
        check(Save(page, saved, "TIF") == available, "saving over the TIFF file");
        check(available ? ReadBytes(saved) != earlier : ReadBytes(saved) == earlier,
              available ? "the TIFF file was not replaced" : "the TIFF file was not kept as it was");
        check(Save(page, mmr, "MMR") == available, "saving the MMR file");
        check(fs::exists(mmr) == available, available ? "no MMR file" : "an MMR file");
        PtFreeImage(page);
    }
    if (available) {
        PtImage again = PtOpenImage(saved.c_str());
        check(again != nullptr, "the saved TIFF file does not open");
        PtFreeImage(again);
    }

    // What a program shows the user where it would say the file is missing.
    const std::string reason = PtTiffUnavailable();
    check(available ? reason.empty() : reason.find(row.warning) != std::string::npos, "the reason for the user");

    check(Warnings().size() == (available ? 0u : 1u), "the number of warnings");
    for (const std::string& warning : Warnings()) {
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
        check(warning.find(row.warning) != std::string::npos, "the warning's text");
    }
    // Only what was written above, no temporary file left by a failed save.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    check(files == (available ? 4 : 3), "the files left in the folder");
    fs::remove_all(dir);
    std::fflush(stderr);
    std::_Exit(faults);
}

TEST(TiffLoading, WithoutAUsableLibraryTiffFailsLikeAnUnreadableFile)
{
    // The child starts afresh, so its first TIFF call is the first the core sees.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string impostor = KWVD_TIFF_IMPOSTOR;
    const TiffRow rows[] = {
        {"the build's own", nullptr, ""},
        {"not installed", "libkwvd-no-such-tiff.so.6",
         "TIFF files cannot be read or written: libkwvd-no-such-tiff.so.6 cannot be loaded"},
        {"an entry point missing", impostor.c_str(),
         "TIFF files cannot be read or written: " + impostor + " has no TIFFClientOpen"},
    };
    for (const TiffRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(OpenAndSaveTiff(row), testing::ExitedWithCode(0), "");
    }
}

} // namespace
