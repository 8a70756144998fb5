// CFaxDoc: the replies' text cut into lines, tokens and page members.

#include "faxclient/FaxDoc.h"

#include "faxclient/FaxMemberImage.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>

namespace {

constexpr char kLineFeed = '\x0A';
constexpr char kEndOfText = '\x03';
constexpr char kFormFeed = '\x0C';
constexpr int kLineControlLength = 4;

bool IsControlLetter(char c)
{
    return c == 'B' || c == 'F' || c == 'I' || c == 'U' || c == 'V' || c == 'W' || c == 'L';
}

bool EndsImageName(char c)
{
    return c == kLineFeed || c == kFormFeed || c == kEndOfText || c == ' ';
}

// The four characters as a decimal line number, read as far as they are one
// (leading blanks skipped); never below 0.
int LineNumber(std::string_view control)
{
    std::size_t at = 0;
    while (at < control.size() && control[at] == ' ')
        ++at;
    int number = 0;
    for (; at < control.size() && control[at] >= '0' && control[at] <= '9'; ++at)
        number = number * 10 + (control[at] - '0');
    return number;
}

// A line's text ends at its first NUL.
std::string_view UpToNul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

} // namespace

FaxToken CFaxDoc::NextToken(std::string_view text, std::size_t& pos, char marker)
{
    FaxToken token;
    const std::size_t start = pos;
    if (text[start] != marker || start + 1 >= text.size()) {
        const std::size_t next = text.find(marker, start + 1);
        pos = next == std::string_view::npos ? text.size() : next;
    } else if (text[start + 1] == 'G') {
        std::size_t end = start + 2;
        while (end < text.size() && !EndsImageName(text[end]))
            ++end;
        pos = end;
        token.kind = FaxToken::Kind::Image;
    } else if (IsControlLetter(text[start + 1])) {
        pos = std::min(text.size(), start + 3);
        token.kind = FaxToken::Kind::Control;
    } else {
        const std::size_t next = text.find(marker, start + 1);
        pos = next == std::string_view::npos ? text.size() : next;
    }
    token.text.assign(text.substr(start, pos - start));
    return token;
}

WORD CFaxDoc::ApplyControl(WORD flags, std::string_view token)
{
    if (token.size() < 2)
        return flags;
    const unsigned char value = token.size() > 2 ? static_cast<unsigned char>(token[2]) : 0;
    auto set = [&flags](WORD bits, WORD mask) { flags = static_cast<WORD>((flags & ~mask) | bits); };
    switch (token[1]) {
    case 'B':
        set(value == '1' || value == '2' ? kFaxBold : 0, kFaxBold);
        break;
    case 'F':
        set(value == '1' ? kFaxFont1 : (value >= '2' && value <= 0x7F ? kFaxFont2 : 0), kFaxFont1 | kFaxFont2);
        break;
    case 'I':
        set(value == '1' ? kFaxItalic : 0, kFaxItalic);
        break;
    case 'U':
        set(value == '1' ? kFaxUnderline : (value == '2' ? kFaxDoubleUnderline : 0),
            kFaxUnderline | kFaxDoubleUnderline);
        break;
    case 'V':
        set(value == '1' ? kFaxReverse : 0, kFaxReverse);
        break;
    case 'W':
        set(value >= '2' && value <= '5' ? static_cast<WORD>((value - '1') << kFaxWidthShift) : 0, kFaxWidthMask);
        break;
    default: // 'L' changes nothing
        break;
    }
    return flags;
}

bool CFaxDoc::TakeLine(std::string_view line, int memberLine, WireForm form)
{
    line = UpToNul(line);
    bool lastWasImage = false;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const FaxToken token = NextToken(line, pos, m_marker);
        lastWasImage = false;
        switch (token.kind) {
        case FaxToken::Kind::Text:
            AddMember(std::make_unique<CFaxMbrText>(token.text, memberLine, m_textFlags));
            break;
        case FaxToken::Kind::Control:
            m_textFlags = ApplyControl(m_textFlags, token.text);
            AddMember(std::make_unique<CFaxMbrTxtCtl>(token.text, memberLine, m_textFlags));
            break;
        case FaxToken::Kind::Image:
            // After the further pages of a file the line goes on, on the last of them.
            if (TakeImage(token.text, memberLine, form))
                memberLine = form == WireForm::Numbered ? m_currentLine - 1 : m_currentLine;
            // An image drawn as its token (not found, or not shown inline)
            // takes a line like text.
            lastWasImage = m_pages[static_cast<std::size_t>(m_pageIndex)].back()->GetHeight() > 0;
            break;
        }
    }
    return lastWasImage;
}

bool CFaxDoc::TakeImage(const std::string& token, int memberLine, WireForm form)
{
    CWaitCursor wait;
    auto first = std::make_unique<CFaxMbrImage>(token, m_imageFolder, memberLine, m_imageFlags);
    CFaxMbrImage& image = *first;
    AddMember(std::move(first));
    GrowRunningHeight(image.GetHeight());
    const int pages = image.PageCount();
    if (pages <= 1)
        return false;
    // Each further page of the file goes on a page of its own.
    for (int page = 1; page < pages; ++page) {
        CompletePage();
        auto further = std::make_unique<CFaxMbrImage>(image, page);
        m_runningHeight = 0;
        GrowRunningHeight(further->GetHeight());
        AddMember(std::move(further));
    }
    m_currentLine = form == WireForm::Numbered ? 1 : 0;
    return true;
}

void CFaxDoc::TakeNumberedLine(const QByteArray& body)
{
    const std::string_view bytes(body.constData(), static_cast<std::size_t>(body.size()));
    const std::string_view control = bytes.substr(0, std::min<std::size_t>(kLineControlLength, bytes.size()));
    const char fourth = control.size() == kLineControlLength ? control[3] : ' ';
    if (fourth >= '0' && fourth <= '3') {
        const int advance = fourth - '0';
        m_currentLine += advance;
        GrowRunningHeight(static_cast<long long>(advance) * m_lineHeight);
    } else {
        const int number = LineNumber(control);
        if (m_currentLine > number)
            CompletePage();
        // The height moves by the line difference, also across a new page.
        GrowRunningHeight(static_cast<long long>(number - m_currentLine) * m_lineHeight);
        m_currentLine = number;
    }
    const std::string_view text =
        bytes.size() > kLineControlLength ? bytes.substr(kLineControlLength, kLineTextLength) : std::string_view();
    TakeLine(text, std::max(0, m_currentLine - 1), WireForm::Numbered);
}

void CFaxDoc::TakeStreamedText(const QByteArray& body)
{
    const qsizetype length = m_recordLength > 0 ? std::min<qsizetype>(body.size(), m_recordLength) : body.size();
    for (qsizetype at = 0; at < length; ++at) {
        const char c = body[at];
        if (c == '\0')
            break;
        if (c == kLineFeed || c == kEndOfText || c == kFormFeed) {
            EndStreamedLine(c == kFormFeed);
            continue;
        }
        if (m_pending.size() < static_cast<std::size_t>(kLineTextLength))
            m_pending += c;
    }
}

void CFaxDoc::EndStreamedLine(bool endsPage)
{
    const std::string line = std::move(m_pending);
    m_pending.clear();
    const bool endedWithImage = TakeLine(line, m_currentLine, WireForm::Streamed);
    ++m_currentLine;
    if (!endedWithImage)
        GrowRunningHeight(m_lineHeight);
    if (endsPage) {
        CompletePage();
        m_currentLine = 0;
        m_runningHeight = 0;
    }
}
