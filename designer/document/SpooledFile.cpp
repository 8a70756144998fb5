#include "designer/document/SpooledFile.h"

#include "designer/document/DesignerDoc.h"
#include "designer/document/DesignerServices.h"
#include "designer/document/Page.h"
#include "designer/document/SpooledFileStrings.h"
#include "designer/preferences/Preferences.h"
#include "designer/resources/fonts/FontManager.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/ui/MessageFormat.h"
#include "platform/ui/PromptHelpers.h"
#include "platform/ui/PromptService.h"
#include "platform/ui/StringTable.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

KWVD_IMPLEMENT_SERIAL(CSpooledFile, CObject, VERSIONABLE_SCHEMA | 6)

namespace {

constexpr QChar kShiftOut(0x0E);
constexpr QChar kShiftIn(0x0F);

// The filter lists every user's spooled files until the user narrows it.
constexpr char16_t kAllFilter[] = u"*ALL";

// The host keeps no more than this many pages around one page number; a
// page number further out is a mistake, not a page.
constexpr int kMaxPagesAppended = 10001;

// Command-link ids of the paste question.
constexpr int kReplacePageChoice = 541;
constexpr int kAddPageChoice = 542;

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kByteOrderMark = 0xFEFF;

CStringArray* AsPage(CObject* object)
{
    if (object == nullptr || !object->IsKindOf(KWVD_RUNTIME_CLASS(CStringArray)))
        return nullptr;
    return static_cast<CStringArray*>(object);
}

// The line a print-control prefix stores its text at (lineIndex being the
// line of the text before), or why it stores nothing.
PrintControlResult PrintControlTarget(QStringView line, int lineIndex, int& target)
{
    if (line.size() < 4)
        return PrintControlResult::Invalid;
    const char16_t first = line[0].unicode();
    const char16_t last = line[3].unicode();
    target = 0;
    if (last >= u'0' && last <= u'3') {
        target = std::max(lineIndex, 0) + (last - u'0');
    } else if (first == u'0') {
        for (int i = 0; i < 4; ++i) {
            const char16_t c = line[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            target = target * 10 + (c - u'0');
        }
        if (target <= lineIndex)
            return PrintControlResult::NewPage;
    } else {
        return PrintControlResult::Invalid;
    }
    // No printed page is this long; the file is damaged.
    if (target > CSpooledFile::kMaxPageDimension || line.size() - 4 > CSpooledFile::kMaxPageDimension)
        return PrintControlResult::Invalid;
    return PrintControlResult::Stored;
}

// The first LF or CR in [from, to), else to. Lines are long and line ends
// rare, so thirty-two units are tested at a time, then sixteen, then eight.
const char16_t* FindLineEnd(const char16_t* from, const char16_t* to)
{
#if defined(__SSE2__)
    const __m128i lineFeeds = _mm_set1_epi16(static_cast<short>(kLineFeed));
    const __m128i returns = _mm_set1_epi16(static_cast<short>(kCarriageReturn));
    const auto ends = [&](const char16_t* at) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi16(units, lineFeeds), _mm_cmpeq_epi16(units, returns));
    };
    // Thirty-two units a step while no end is among them, with one test;
    // the step that finds one tells where from the same compares.
    for (; to - from >= 32; from += 32) {
        const __m128i first = ends(from);
        const __m128i second = ends(from + 8);
        const __m128i third = ends(from + 16);
        const __m128i fourth = ends(from + 24);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(first, second), _mm_or_si128(third, fourth))) == 0)
            continue;
        const auto mask = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(first)))
                          | static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(second))) << 16
                          | static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(third))) << 32
                          | static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(fourth))) << 48;
        return from + std::countr_zero(mask) / 2;
    }
    for (; to - from >= 16; from += 16) {
        const __m128i low = ends(from);
        const __m128i high = ends(from + 8);
        if (_mm_movemask_epi8(_mm_or_si128(low, high)) == 0)
            continue;
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(low)) | static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
        return from + std::countr_zero(mask) / 2;
    }
    for (; to - from >= 8; from += 8) {
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends(from)));
        if (mask != 0)
            return from + std::countr_zero(mask) / 2;
    }
#endif
    return std::find_if(from, to, [](char16_t c) { return c == kLineFeed || c == kCarriageReturn; });
}

} // namespace

// The text of a stretch of a local spooled file, as it was read: pages not
// yet built keep their lines here, and built pages' lines are strings on it;
// each block is freed once no page or line needs it.
using TextBlock = QString::DataPointer;

namespace {

QTypedArrayData<char16_t>* HeaderOf(const TextBlock& block)
{
    return const_cast<TextBlock&>(block).d_ptr();
}

} // namespace

namespace {

// Calls take(target, text) for each line of a page's text that stores one,
// in file order: the page's lines are applied again as the read applied
// them, from the line that opened the page. Lines end at LF or CR; lines
// shorter than a prefix, empty ones between CR and LF among them, store
// nothing. A line that asks for a new page here is the page's first, which
// the read already took as the page break: it stores nothing.
template <typename Take>
void ApplyPageLines(const char16_t* from, const char16_t* to, int& lineIndex, Take take)
{
    while (from != to) {
        const char16_t* const end = FindLineEnd(from, to);
        const QStringView line(from, end - from);
        int target = 0;
        if (line.size() >= 4 && PrintControlTarget(line, lineIndex, target) == PrintControlResult::Stored) {
            lineIndex = target;
            take(target, line.sliced(4));
        }
        from = end == to ? to : end + 1;
        // The LF of a CR LF ends an empty line, which stores nothing.
        if (from != to && *end == kCarriageReturn && *from == kLineFeed)
            ++from;
    }
}

} // namespace

struct UnbuiltPageLines
{
    // Where the page's lines stand: the text of the page's lines, line ends
    // included, in one stretch of each block it crosses. The lines are
    // taken apart when the page is built, so that a page waiting to be
    // shown costs a few words and two bytes a line.
    struct Stretch
    {
        TextBlock block;
        const char16_t* begin = nullptr;
        const char16_t* end = nullptr;
    };

    std::vector<Stretch> stretches;
    // The length of each line the read ended, in file order, so that a
    // build steps from line to line without searching for their ends again;
    // none when a line was too long to count here (the lines are then found
    // again).
    std::unique_ptr<quint16[]> lineLengths;
    size_t lineLengthCount = 0;
    int lineCount = 0; // one past the highest line stored
    int width = 0;     // the longest line, as the page dimensions count it

    struct Span
    {
        const Stretch* stretch = nullptr;
        const char16_t* text = nullptr;
        qsizetype length = 0;
    };

    // Each line's text stays where the read put it, in the block, ended by a
    // null written over the CR or LF after it as every string's text is: a
    // page costs no copy of its text, only its string array. A line that is
    // changed takes a copy of its own first, as any shared string does; the
    // last line of a file, with no end and no room after it, is copied.
    void Build(CStringArray& page) const
    {
        // A line never stored stays a null string; an empty text that was
        // stored is an empty one. A later text for a line replaces the
        // earlier.
        std::vector<Span> lines(static_cast<size_t>(lineCount));
        int lineIndex = 0;
        size_t nextLength = 0;
        for (const Stretch& stretch : stretches) {
            const auto take = [&](int target, QStringView text) {
                lines[static_cast<size_t>(target)] = Span{&stretch, text.utf16(), text.size()};
            };
            if (lineLengths)
                StepPageLines(stretch, nextLength, lineIndex, take);
            else
                ApplyPageLines(stretch.begin, stretch.end, lineIndex, take);
        }
        page.SetSize(lineCount);
        // The lines' references are taken a block at a time: no atomic step
        // a line.
        const Stretch* counted = nullptr;
        int references = 0;
        const auto takeReferences = [&] {
            if (counted != nullptr && references > 0)
                HeaderOf(counted->block)->ref_.fetchAndAddRelaxed(references);
            references = 0;
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            const Span& span = lines[i];
            if (span.text == nullptr)
                continue;
            const TextBlock& block = span.stretch->block;
            auto* const text = const_cast<char16_t*>(span.text);
            if (text + span.length == block.data() + block.constAllocatedCapacity()) {
                page[static_cast<qsizetype>(i)] = QString(reinterpret_cast<const QChar*>(text), span.length);
                continue;
            }
            text[span.length] = u'\0';
            if (counted == nullptr || HeaderOf(block) != HeaderOf(counted->block)) {
                takeReferences();
                counted = span.stretch;
            }
            ++references;
            page[static_cast<qsizetype>(i)] = QString(QString::DataPointer(HeaderOf(block), text, span.length));
        }
        takeReferences();
    }

    // As ApplyPageLines, each line's end known from its length: the unit
    // after it is its CR or LF (the LF of a CR LF going with it), or the
    // stretch's end.
    template <typename Take>
    void StepPageLines(const Stretch& stretch, size_t& next, int& lineIndex, Take take) const
    {
        const char16_t* from = stretch.begin;
        while (from != stretch.end && next != lineLengthCount) {
            const char16_t* const end = from + lineLengths[next++];
            const QStringView line(from, end - from);
            int target = 0;
            if (line.size() >= 4 && PrintControlTarget(line, lineIndex, target) == PrintControlResult::Stored) {
                lineIndex = target;
                take(target, line.sliced(4));
            }
            from = end == stretch.end ? end : end + 1;
            if (from != stretch.end && *end == kCarriageReturn && *from == kLineFeed)
                ++from;
        }
    }
};

namespace {

// Reads a local spooled file block by block straight into the blocks the
// pages keep their texts in: a line is read where it stands and never
// copied, and a long file is never held twice. A block is filled to its
// end, and the last is sized to what the file has left, so the blocks
// hold the file and little more.
class PrintControlReader
{
public:
    PrintControlReader(CObList& pages, UnbuiltPages& unbuilt, int pageLimit)
        : m_pages(pages), m_unbuilt(unbuilt), m_pageLimit(pageLimit), m_page(std::make_unique<UnbuiltPageLines>())
    {}

    // false once the file is found to be invalid.
    bool Read(CFile& file)
    {
        // Read straight into units: the file's byte order is the machine's.
        static_assert(std::endian::native == std::endian::little);
        const ULONGLONG length = file.GetLength();
        // Room for the pages a file of this size has if they are of a
        // kilobyte or more, so that the table of unbuilt pages is not built
        // again and again as it grows.
        m_unbuilt.reserve(
            static_cast<size_t>(std::min<ULONGLONG>(length / 1024, static_cast<ULONGLONG>(m_pageLimit) + 1)));
        ULONGLONG readBytes = 0;
        for (;;) {
            if (m_filledBytes == m_blockBytes)
                StartBlock(length > readBytes ? length - readBytes : 0);
            auto* bytes = reinterpret_cast<BYTE*>(m_blockStart);
            const UINT got = file.Read(bytes + m_filledBytes,
                                       static_cast<UINT>(std::min<size_t>(kReadBytes, m_blockBytes - m_filledBytes)));
            if (got == 0)
                break;
            m_empty = false;
            m_filledBytes += got;
            readBytes += got;
            if (!TakeUnits())
                return false;
            if (m_stopped)
                return true;
        }
        // A last line without an ending still counts; a lone odd byte does not.
        const size_t end = m_filledBytes / 2;
        const bool valid = EndLine(QStringView(m_blockStart + m_lineStart, static_cast<qsizetype>(end - m_lineStart)));
        if (!valid)
            return false;
        if (!m_stopped)
            AddPage(m_blockStart + end);
        return true;
    }

    // Not a byte in the file: no report ever has 0 bytes, so the file is
    // not one (a failed transfer, a file still being written).
    bool WasEmpty() const { return m_empty; }

private:
    static constexpr size_t kReadBytes = 56 * 1024;
    // A block takes this much after the line it carries over, so that every
    // read but a file's last is whole and ends where a block may. Blocks
    // stay below the size the C library maps apart from its heap: a block
    // freed once its pages are built is then reused for their lines rather
    // than given back, and the lines do not fault in new memory.
    static constexpr size_t kBlockBytes = 2 * kReadBytes;

    // A new block, taking along the line the old one cuts (and an odd byte);
    // left is what the file still holds as far as is known, 0 when not known.
    void StartBlock(ULONGLONG left)
    {
        auto* const oldBytes = reinterpret_cast<const BYTE*>(m_blockStart);
        const size_t carried = m_filledBytes - m_lineStart * 2;
        // The page being read goes on in the new block.
        if (m_blockStart != nullptr)
            KeepStretch(m_blockStart + m_lineStart);
        // Doubling keeps a line longer than a block from being copied over
        // and over. The last block takes what is left, with room for the
        // read that finds the end.
        size_t bytes = std::max(carried + kBlockBytes, 2 * carried + kReadBytes);
        if (left > 0 && left < bytes - carried)
            bytes = carried + static_cast<size_t>(left) + 2;
        const size_t units = (bytes + 1) / 2;
        const auto [header, data] = QTypedArrayData<char16_t>::allocate(static_cast<qsizetype>(units));
        if (header == nullptr)
            throw std::bad_alloc();
        TextBlock block(header, data, 0);
        if (carried > 0)
            std::memcpy(data, oldBytes + m_lineStart * 2, carried);
        m_scan -= m_lineStart;
        m_lineStart = 0;
        m_filledBytes = carried;
        m_blockBytes = units * 2;
        m_blockStart = data;
        m_block = std::move(block);
        m_pageBegin = m_blockStart;
    }

    bool TakeUnits()
    {
        const char16_t* const base = m_blockStart;
        const size_t end = m_filledBytes / 2;
        size_t at = m_scan;
        if (m_atStart && at != end) {
            m_atStart = false;
            if (base[at] == kByteOrderMark) {
                m_lineStart = ++at;
                m_pageBegin = base + at;
            }
        }
        if (m_afterCarriageReturn && at != end) {
            m_afterCarriageReturn = false;
            if (base[at] == kLineFeed) {
                // The LF of a CR LF first in a new block is no line's: the
                // page's text there starts after it.
                if (m_pageBegin == base + at)
                    ++m_pageBegin;
                m_lineStart = ++at;
            }
        }
        while (at != end) {
            const char16_t* const lineEnd = FindLineEnd(base + at, base + end);
            // A line the read cuts waits for the rest of it.
            if (lineEnd == base + end)
                break;
            if (!EndLine(QStringView(base + m_lineStart, lineEnd - (base + m_lineStart))))
                return false;
            if (m_stopped)
                return true;
            at = static_cast<size_t>(lineEnd - base) + 1;
            if (*lineEnd == kCarriageReturn) {
                if (at == end)
                    m_afterCarriageReturn = true;
                else if (base[at] == kLineFeed)
                    ++at;
            }
            m_lineStart = at;
        }
        m_scan = end;
        return true;
    }

    bool EndLine(QStringView line)
    {
        if (line.size() < 4) {
            KeepLength(line.size());
            return true;
        }
        int target = 0;
        PrintControlResult result = PrintControlTarget(line, m_lineIndex, target);
        if (result != PrintControlResult::NewPage)
            KeepLength(line.size());
        if (result == PrintControlResult::NewPage) {
            AddPage(line.utf16());
            if (++m_pageCount > m_pageLimit) {
                m_stopped = true;
                return true;
            }
            // The line opens the new page.
            KeepLength(line.size());
            m_lineIndex = 0;
            // A second new page for the same line drops the line.
            result = PrintControlTarget(line, m_lineIndex, target);
        }
        if (result == PrintControlResult::Stored) {
            m_lineIndex = target;
            Store(target, line.size() - 4);
        }
        return result != PrintControlResult::Invalid;
    }

    // Only the lengths the page's lines end with are kept while it is read,
    // for its width; the texts stay in the blocks.
    void Store(int lineNumber, qsizetype length)
    {
        const auto at = static_cast<size_t>(lineNumber);
        // Most lines store one line further down than the last.
        if (m_lengths.size() == at) {
            m_lengths.push_back(length);
            return;
        }
        if (m_lengths.size() < at)
            m_lengths.resize(at + 1, -1);
        m_lengths[at] = length;
    }

    void KeepLength(qsizetype length)
    {
        if (m_lengthsCounted && length <= std::numeric_limits<quint16>::max())
            m_lineLengths.push_back(static_cast<quint16>(length));
        else
            m_lengthsCounted = false;
    }

    // The page's text in the current block, up to end, joins the page.
    void KeepStretch(const char16_t* end)
    {
        if (end != m_pageBegin)
            m_page->stretches.push_back({m_block, m_pageBegin, end});
        m_pageBegin = end;
    }

    // The page read so far ends where end stands in the current block.
    void AddPage(const char16_t* end)
    {
        KeepStretch(end);
        m_page->stretches.shrink_to_fit();
        m_page->lineCount = static_cast<int>(m_lengths.size());
        for (const qsizetype length : m_lengths) {
            if (length >= 0)
                m_page->width = std::max(
                    m_page->width, static_cast<int>(std::min<qsizetype>(length, CSpooledFile::kMaxPageDimension)));
        }
        m_lengths.clear();
        if (m_lengthsCounted) {
            m_page->lineLengthCount = m_lineLengths.size();
            m_page->lineLengths = std::make_unique_for_overwrite<quint16[]>(m_lineLengths.size());
            std::copy(m_lineLengths.begin(), m_lineLengths.end(), m_page->lineLengths.get());
        }
        m_lineLengths.clear();
        m_lengthsCounted = true;
        auto page = std::make_unique<CStringArray>();
        m_pages.AddTail(page.get());
        m_unbuilt.emplace(page.release(), std::move(m_page));
        m_page = std::make_unique<UnbuiltPageLines>();
    }

    CObList& m_pages;
    UnbuiltPages& m_unbuilt;
    const int m_pageLimit;
    std::unique_ptr<UnbuiltPageLines> m_page;
    // The final length of each line of the page being read, -1 for a line
    // not stored.
    std::vector<qsizetype> m_lengths;
    // Every line's length in the page being read, in file order, while each
    // fits.
    std::vector<quint16> m_lineLengths;
    bool m_lengthsCounted = true;
    TextBlock m_block;
    char16_t* m_blockStart = nullptr;      // m_block's units, written by the reads
    const char16_t* m_pageBegin = nullptr; // where the page being read starts in m_block
    size_t m_blockBytes = 0;
    size_t m_filledBytes = 0;
    size_t m_lineStart = 0; // the unit the line being read starts at
    size_t m_scan = 0;      // the unit the search for its end goes on from
    int m_lineIndex = 0;
    int m_pageCount = 1;
    bool m_stopped = false;
    bool m_empty = true;
    bool m_atStart = true;
    bool m_afterCarriageReturn = false;
};

// Raises the page dimensions to what the page needs; nothing for no page.
void RaiseToPage(const CStringArray* page, const UnbuiltPages& unbuilt, int& width, int& length)
{
    if (page == nullptr)
        return;
    if (const auto found = unbuilt.find(page); found != unbuilt.end()) {
        const UnbuiltPageLines& lines = *found->second;
        const qsizetype last = static_cast<qsizetype>(lines.lineCount) - 1;
        length = std::max(length, static_cast<int>(std::min<qsizetype>(last, CSpooledFile::kMaxPageDimension)));
        width = std::max(width, lines.width);
        return;
    }
    // The source page is sized in cells from these; no page gets larger.
    const qsizetype last = std::min<qsizetype>(page->GetSize() - 1, CSpooledFile::kMaxPageDimension);
    length = std::max(length, static_cast<int>(last));
    for (const QString& line : *page)
        width = std::max(width, static_cast<int>(std::min<qsizetype>(line.size(), CSpooledFile::kMaxPageDimension)));
}

} // namespace

PrintControlResult ParsePrintControlLine(const QString& line, int& lineIndex, CStringArray& page)
{
    int target = 0;
    const PrintControlResult result = PrintControlTarget(line, lineIndex, target);
    if (result != PrintControlResult::Stored)
        return result;
    lineIndex = target;
    if (page.GetSize() <= target)
        page.SetSize(target + 1);
    page[target] = line.mid(4);
    return PrintControlResult::Stored;
}

void FreePageList(CObList* list)
{
    if (list == nullptr)
        return;
    // A list read from a file may name one object twice.
    std::unordered_set<CObject*> deleted;
    deleted.reserve(static_cast<size_t>(list->GetCount()));
    for (CObject* page : *list) {
        if (page != nullptr && deleted.insert(page).second)
            delete page;
    }
    list->RemoveAll();
}

void PageListDeleter::operator()(CObList* list) const
{
    FreePageList(list);
    delete list;
}

QString ExtractLineColumns(const QString& line, int start, int count, int shiftMode)
{
    start = std::max(start, 0);
    const qsizetype length = line.size();
    if (start >= length)
        return QString();
    const qsizetype take = std::min<qsizetype>(count, length - start);
    if (take <= 0)
        return QString();

    bool inDoubleByte = false;
    bool secondHalf = false;
    for (qsizetype i = 0; i < start; ++i) {
        const QChar c = line.at(i);
        if (c == kShiftOut) {
            inDoubleByte = true;
            secondHalf = false;
        } else if (c == kShiftIn) {
            inDoubleByte = false;
            secondHalf = false;
        } else if (inDoubleByte) {
            secondHalf = !secondHalf;
        }
    }

    const bool plain = shiftMode == CSpooledFile::PlainShiftMode;
    QString text;
    text.reserve(take);
    for (qsizetype i = start; i < start + take; ++i) {
        const QChar c = line.at(i);
        if (c == kShiftOut) {
            inDoubleByte = true;
            secondHalf = false;
            if (!plain)
                text += QChar(0x00AB);
        } else if (c == kShiftIn) {
            // The second-half flag is left as it stands here.
            inDoubleByte = false;
            if (!plain)
                text += QChar(0x00BB);
        } else if (inDoubleByte) {
            if (!secondHalf)
                text += c;
            else if (!plain)
                text += u' ';
            secondHalf = !secondHalf;
        } else {
            text += c;
        }
    }
    return text;
}

CSpooledFile::CSpooledFile() : m_pages(new CObList)
{
    m_filterIdentity.SetUserName(QString::fromUtf16(kAllFilter));
    m_filterIdentity.SetUserData(QString::fromUtf16(kAllFilter));
}

CSpooledFile::CSpooledFile(CDesignerDoc* document) : CSpooledFile()
{
    m_pDocument = document;
}

CSpooledFile::~CSpooledFile() = default;

int CSpooledFile::GetPageCount() const
{
    return m_pages ? static_cast<int>(m_pages->GetCount()) : 0;
}

const CStringArray* CSpooledFile::GetPage(int n) const
{
    return PageAt(n);
}

CStringArray* CSpooledFile::PageAt(int n) const
{
    if (!m_pages || n < 1 || n > GetPageCount())
        return nullptr;
    CStringArray* page = AsPage(*m_pageIndex[static_cast<size_t>(n - 1)]);
    BuildPage(page);
    return page;
}

void CSpooledFile::BuildPage(CStringArray* page) const
{
    const auto unbuilt = m_unbuilt.find(page);
    if (unbuilt == m_unbuilt.end())
        return;
    unbuilt->second->Build(*page);
    m_unbuilt.erase(unbuilt);
}

BOOL CSpooledFile::SetCurrentPage(int n)
{
    CStringArray* page = PageAt(n);
    if (page == nullptr)
        return FALSE;
    m_pCurrentPage = page;
    if (m_pDocument != nullptr) {
        if (CPage* sourcePage = m_pDocument->GetSourcePage())
            sourcePage->SetSizeInCells(m_pageWidth, m_pageLength);
    }
    m_currentPage = n;
    return TRUE;
}

void CSpooledFile::ReplacePageList(PageList list)
{
    TakePages(std::move(list), {});
}

void CSpooledFile::TakePages(PageList list, UnbuiltPages unbuilt)
{
    if (!list || list.get() == m_pages.get())
        return;
    // The pages a read made are string arrays, each listed once, and all
    // unbuilt; any other list may name one twice, or hold other objects.
    if (unbuilt.empty()) {
        std::unordered_set<CObject*> seen;
        seen.reserve(static_cast<size_t>(list->GetCount()));
        for (CObject*& entry : *list) {
            if (entry == nullptr)
                continue;
            if (!seen.insert(entry).second) {
                entry = nullptr;
            } else if (AsPage(entry) == nullptr) {
                delete entry;
                entry = nullptr;
            }
        }
    }
    std::vector<CObList::iterator> index;
    index.reserve(static_cast<size_t>(list->GetCount()));
    for (auto it = list->begin(); it != list->end(); ++it)
        index.push_back(it);
    m_pCurrentPage = nullptr;
    m_currentPage = 0;
    m_pages = std::move(list);
    m_pageIndex = std::move(index);
    m_unbuilt = std::move(unbuilt);
    UpdatePageDimensions();
}

void CSpooledFile::UpdatePageDimensions()
{
    if (!m_pages)
        return;
    for (CObject* entry : *m_pages)
        RaiseToPage(AsPage(entry), m_unbuilt, m_pageWidth, m_pageLength);
}

BOOL CSpooledFile::GetTextInRect(int left, int top, int right, int bottom, QStringList& lines, int shiftMode) const
{
    if (m_pCurrentPage == nullptr || right <= left || bottom <= top)
        return FALSE;
    const qint64 lastLine = static_cast<qint64>(bottom) - 1;
    const qint64 highestLine = m_pCurrentPage->GetSize() - 1;
    if (top > highestLine)
        return FALSE;
    // Columns left of column 1 have no text: they narrow the rectangle.
    const int firstColumn = std::max(left, 1);
    const int startColumn = firstColumn - 1;
    const int count = static_cast<int>(std::min<qint64>(static_cast<qint64>(right) - firstColumn, m_pageWidth));

    // Lines above element 0 have no text; they still take their row, so
    // the caller's lines stay in step with the rectangle.
    for (qint64 line = top; line <= lastLine; ++line) {
        if (line < 0 || line > highestLine)
            lines.append(QString());
        else
            lines.append(ExtractLineColumns(m_pCurrentPage->GetAt(line), startColumn, count, shiftMode));
    }
    return TRUE;
}

QStringList CSpooledFile::GetTextInRect(const kwvd::Rect& cells, int shiftMode) const
{
    QStringList lines;
    if (!GetTextInRect(cells.left, cells.top, cells.right, cells.bottom, lines, shiftMode))
        lines.clear();
    return lines;
}

void CSpooledFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_pages) {
            for (CObject* entry : *m_pages)
                BuildPage(AsPage(entry));
        }
        ar.WriteObject(m_pages.get());
        ar << static_cast<LONG>(m_currentPage) << static_cast<LONG>(m_pageWidth) << static_cast<LONG>(m_pageLength);
        SerializeSpooledFileIdentity(ar, m_loadedIdentity);
        SerializeSpooledFileIdentity(ar, m_filterIdentity);
        return;
    }

    UINT schema = ar.GetObjectSchema();
    if (schema == CArchive::kNoObjectSchema)
        schema = runtimeClass.GetStoredSchema();
    if (schema > runtimeClass.GetStoredSchema())
        AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFilePath());
    m_pDocument = dynamic_cast<CDesignerDoc*>(ar.m_pDocument);

    if (schema < 2) {
        QString path;
        ar >> path;
        ReadTextFile(path);
        return;
    }

    // The list does not own its pages: those read before a failure in it
    // come back here to be freed.
    std::vector<CObject*> orphans;
    CObList* list = nullptr;
    try {
        list = static_cast<CObList*>(ar.ReadCollection(KWVD_RUNTIME_CLASS(CObList), orphans));
    } catch (...) {
        for (CObject* orphan : orphans)
            if (orphan->GetRuntimeClass() == KWVD_RUNTIME_CLASS(CStringArray))
                delete orphan;
        throw;
    }
    PageList pages(list);
    if (!pages)
        pages.reset(new CObList);
    const bool foreign = std::any_of(pages->begin(), pages->end(), [](const CObject* entry) {
        return entry != nullptr && entry->GetRuntimeClass() != KWVD_RUNTIME_CLASS(CStringArray);
    });
    if (foreign) {
        // What this read made is the list's own and goes with it; an entry
        // read earlier is a reference to an object its owner still holds.
        std::unordered_set<CObject*> made;
        for (CObject* entry : *pages) {
            if (entry != nullptr && entry != pages.get() && ar.IsMadeWithin(entry, pages.get()))
                made.insert(entry);
        }
        for (CObject* object : made) {
            ar.ForgetObject(object);
            delete object;
        }
        pages->RemoveAll();
        AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
    }

    LONG current = 0;
    ar >> current;
    if (schema > 2) {
        LONG width = 0;
        LONG length = 0;
        ar >> width >> length;
        // Dimensions never shrink, so a bogus one would stay for good.
        if (width < 0 || width > kMaxPageDimension || length < 0 || length > kMaxPageDimension)
            AfxThrowArchiveException(CArchiveException::genericException, ar.GetFilePath());
        m_pageWidth = width;
        m_pageLength = length;
    }
    ReplacePageList(std::move(pages));
    SetCurrentPage(current);

    if (schema > 3) {
        SerializeSpooledFileIdentity(ar, m_loadedIdentity);
        SerializeSpooledFileIdentity(ar, m_filterIdentity);
    }
}

BOOL CSpooledFile::OpenLocalFile()
{
    FileDialogRequest request;
    request.title = LoadResString(IDS_SPOOLED_FILE_OPEN_TITLE);
    if (m_pDocument != nullptr) {
        request.initialFolder = Preferences().DefaultSpooledFileDirectory;
        // A chooser given a folder that is not there takes its last name for
        // the file name: the user's spooled-file folder is made on first use.
        if (!request.initialFolder.isEmpty())
            QDir().mkpath(request.initialFolder);
    }
    for (;;) {
        const QString path = Prompts().GetOpenFileName(request);
        if (path.isEmpty())
            return FALSE;
        if (ReadTextFile(path))
            return TRUE;
    }
}

BOOL CSpooledFile::ReadTextFile(const QString& path)
{
    if (path.isEmpty())
        return FALSE;
    QString located = path;
    if (!LocateSpooledFile(located))
        return FALSE;

    // A shared lock: other readers may have the file open too; a file that
    // a writer holds locked is refused.
    CFile file;
    CFileException openError;
    if (!file.Open(located, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        ReportError(openError, MB_ICONEXCLAMATION);
        return FALSE;
    }

    PageList pages(new CObList);
    UnbuiltPages unbuilt;
    bool valid = false;
    try {
        PrintControlReader reader(*pages, unbuilt, Preferences().MaxSpooledFilePages);
        valid = reader.Read(file) && !reader.WasEmpty();
    } catch (const CFileException& error) {
        // The file's own error says what went wrong; "invalid format" would not.
        ReportError(error, MB_ICONEXCLAMATION);
        return FALSE;
    } catch (const CException& error) {
        if (Preferences().EnableDebugServices)
            ReportError(error);
    }
    if (!valid) {
        AfxMessageBox(FormatResMessage(IDS_SPOOLED_FILE_INVALID_FORMAT, located), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    TakePages(std::move(pages), std::move(unbuilt));
    SetCurrentPage(1);
    return TRUE;
}

void CSpooledFile::AppendPage(CObject* page)
{
    if (!m_pages) {
        m_pages.reset(new CObList);
        m_pageIndex.clear();
    }
    // Room first, so that the list never gets ahead of its index.
    m_pageIndex.reserve(m_pageIndex.size() + 1);
    m_pages->AddTail(page);
    m_pageIndex.push_back(std::prev(m_pages->end()));
}

void CSpooledFile::AddServerPages(const CObList* list, BOOL append)
{
    if (!append && m_pages) {
        FreePageList(m_pages.get());
        m_pageIndex.clear();
        m_unbuilt.clear();
    }
    m_pCurrentPage = nullptr;
    m_currentPage = 0;
    if (list != nullptr) {
        for (CObject* entry : *list) {
            const CStringArray* source = AsPage(entry);
            if (source == nullptr) {
                AppendPage(nullptr);
                continue;
            }
            auto page = std::make_unique<CStringArray>();
            page->SetSize(source->GetSize());
            for (qsizetype i = 0; i < source->GetSize(); ++i) {
                const QString& line = source->GetAt(i);
                const qsizetype nul = line.indexOf(QChar(0));
                (*page)[i] = nul < 0 ? line : line.left(nul);
            }
            AppendPage(page.get());
            page.release();
        }
    }
    UpdatePageDimensions();
}

BOOL CSpooledFile::SetPage(CStringArray* lines, int n)
{
    if (n < 1)
        return FALSE;
    int appended = 0;
    while (GetPageCount() < n) {
        if (appended == kMaxPagesAppended)
            return FALSE;
        AppendPage(nullptr);
        ++appended;
    }

    const auto at = m_pageIndex.begin() + (n - 1);
    const CObList::iterator it = *at;
    CObject* old = *it;
    if (lines != nullptr) {
        *it = lines;
    } else {
        m_pages->RemoveAt(it);
        m_pageIndex.erase(at);
    }
    if (old != nullptr && old != lines) {
        if (old == m_pCurrentPage)
            m_pCurrentPage = nullptr;
        m_unbuilt.erase(old);
        delete old;
    }
    // Dimensions only grow, and every other page was counted when it came:
    // only the new one can raise them.
    RaiseToPage(lines, m_unbuilt, m_pageWidth, m_pageLength);
    SetCurrentPage(n);
    return TRUE;
}

BOOL CSpooledFile::DeletePage(int n)
{
    // Deleting a page that is not there must not add pages first.
    if (n < 1 || n > GetPageCount())
        return FALSE;
    if (!SetPage(nullptr, n))
        return FALSE;
    const int current = m_currentPage;
    if (current < n)
        return TRUE;
    if (current > n && SetCurrentPage(current - 1))
        return TRUE;
    if (SetCurrentPage(current) || SetCurrentPage(GetPageCount()))
        return TRUE;
    m_pCurrentPage = nullptr;
    m_currentPage = 0;
    return TRUE;
}

void CSpooledFile::CopyPageToClipboard() const
{
    if (m_pCurrentPage == nullptr || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QStringList lines;
    GetTextInRect(1, 1, m_pageWidth + 1, static_cast<int>(m_pCurrentPage->GetSize()), lines, PlainShiftMode);
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
}

BOOL CSpooledFile::PastePageFromClipboard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return FALSE;
    const QString text = QGuiApplication::clipboard()->text();

    // Every line end starts a line, so empty lines keep their place; the
    // text after the last line end is a line only when there is some.
    QStringList pieces = text.split(kLineFeed);
    if (pieces.last().isEmpty())
        pieces.removeLast();
    std::unique_ptr<CStringArray> page(new CStringArray);
    page->Add(QString());
    for (QString piece : pieces) {
        qsizetype end = piece.size();
        while (end > 0 && (piece.at(end - 1) == kCarriageReturn || piece.at(end - 1) == u' '))
            --end;
        piece.truncate(end);
        page->Add(piece);
    }

    CommandLinkRequest request;
    request.windowTitle = LoadResString(IDS_SPOOLED_FILE_PASTE_TITLE);
    request.mainInstruction = LoadResString(IDS_SPOOLED_FILE_PASTE_QUESTION);
    request.choices = {{kReplacePageChoice, LoadResString(IDS_SPOOLED_FILE_PASTE_REPLACE)},
                       {kAddPageChoice, LoadResString(IDS_SPOOLED_FILE_PASTE_ADD)}};
    request.defaultId = kReplacePageChoice;
    const std::optional<int> choice = Prompts().ChooseCommandLink(request);
    if (!choice)
        return FALSE;

    int target = m_currentPage > 0 ? m_currentPage : 1;
    if (*choice == kAddPageChoice)
        target = GetPageCount() + 1;
    if (SetPage(page.get(), target))
        page.release();
    return TRUE;
}

void CSpooledFile::ShowFileData() const
{
    // The model has no dialogs of its own.
    DesignerServices().ShowSpooledFileData(m_loadedIdentity);
}
