#pragma once
// The OEM code page 850 of the host's fax text, turned into Windows-1252 by a
// table of our own. Characters Windows-1252 has keep their meaning; the
// box-drawing characters become "+" (corners and junctions), "-" and "|", so
// that a frame drawn in text still reads as one; every other character the
// code page lacks (shades, blocks) becomes "?". Bytes below 0x80 are ASCII
// and stay as they are.

#include <string>
#include <string_view>

namespace kwvd {

char16_t Oem850ToUnicode(unsigned char byte);

char Oem850ToCp1252(unsigned char byte);
std::string Oem850ToCp1252(std::string_view text);

} // namespace kwvd
