#pragma once
// The lengths an image file states about itself, checked before any codec
// sees the file. Every chunk, block, directory entry and strip must lie
// inside the file, and the image its header claims must be one the core can
// hold and its data can describe: compressed data grows by a bounded factor
// when decoded, so a 200-byte file never stands for a page of gigabytes. A
// codec then never allocates for a length the file does not have.

#include "platform/imaging/PictraImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kwvd::imaging {

// The largest image the core holds, in pixels.
constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 28;

// Empty when the file's lengths are sound, else why it is refused. JPEG and
// MMR are left to their readers (MMR: CheckFaxRows on what the filter found).
std::string CheckImageFile(ImageFileFormat format, const std::uint8_t* data, std::size_t size);
// The same over an open file of size bytes, read only where the check looks.
std::string CheckImageFile(ImageFileFormat format, int fd, std::size_t size);

// A two-dimensional fax page codes every row in at least one bit.
std::string CheckFaxRows(std::int64_t width, std::int64_t rows, std::int64_t dataBytes);

} // namespace kwvd::imaging
