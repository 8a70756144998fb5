// Fuzz target for the send-info file: each input is a set of Automation
// texts as a caller may leave them, separated by NUL bytes (user, priority,
// authority, from, reference, logo, signature, cp_text, CPformat, then
// recipients as code, company, fax number, attention), the last bytes giving
// the delivery values. Whatever the texts, every record keeps its width and
// the fixed fields their place.
//   send_info_fuzz <work folder> seeds/send_info_fuzz

#include "faxsend/SendInfoFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& file)
{
    std::fprintf(stderr, "%s\nfile: %s\n", what, file.c_str());
    std::abort();
}

std::vector<std::string> Texts(std::string_view input)
{
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= input.size(); ++at) {
        if (at == input.size() || input[at] == '\0') {
            texts.emplace_back(input.substr(start, at - start));
            start = at + 1;
        }
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    unsigned numbers[5] = {};
    // The last ten bytes, when there are enough, are the delivery values.
    if (input.size() >= 10) {
        const auto* tail = reinterpret_cast<const unsigned char*>(input.data() + input.size() - 10);
        for (int i = 0; i < 5; ++i)
            numbers[i] = static_cast<unsigned>(tail[2 * i] | (tail[2 * i + 1] << 8));
        input.remove_suffix(10);
    }
    std::vector<std::string> texts = Texts(input);
    texts.resize(std::max<std::size_t>(texts.size(), 9));

    SendInfoRequest request;
    request.user = texts[0];
    if (const auto priority = AutomationPriority(texts[1]))
        request.priority = *priority;
    if (const auto authority = AutomationAuthority(texts[2]))
        request.authority = *authority;
    request.from = texts[3];
    request.reference = texts[4];
    request.logo = texts[5];
    request.signature = texts[6];
    if (!texts[7].empty()) {
        request.coverLines.push_back(texts[7]);
        request.coverPage = true;
    }
    request.coverPageFormat = texts[8];
    request.delivery = AutomationDeliveryTime(1970 + numbers[0] % 80, numbers[1] % 14, numbers[2] % 33, numbers[3] % 25,
                                              numbers[4] % 61);
    for (std::size_t i = 9; i + 3 < texts.size(); i += 4)
        request.recipients.push_back({texts[i], texts[i + 1], texts[i + 2], texts[i + 3]});
    request.makesLogo = !request.recipients.empty() && request.recipients.back().code == "LOGO1";

    SendInfoLogo logo;
    const std::string file = FormatSendInfo(
        request, [](const std::string& code) { return code == "LOGO1" || code == "LOGO2"; }, &logo);

    // Split at CR LF: a lone CR or LF is a fault.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < file.size(); ++at) {
        if (file[at] == '\n')
            Fail("a line feed without its carriage return", file);
        if (file[at] == '\r') {
            if (at + 1 >= file.size() || file[at + 1] != '\n')
                Fail("a carriage return without its line feed", file);
            lines.push_back(file.substr(start, at - start));
            start = at + 2;
            ++at;
        }
    }
    if (start != file.size())
        Fail("the file does not end with CR LF", file);
    if (lines.size() != 1 + request.recipients.size() + request.coverLines.size())
        Fail("records were lost or added", file);

    const std::string& header = lines[0];
    if (header.size() != kSendInfoHeaderWidth || header.compare(0, 4, "QRCD") != 0)
        Fail("the header lost its width or tag", file);
    if (std::string_view("0123").find(header[14]) == std::string_view::npos
        || std::string_view("123").find(header[15]) == std::string_view::npos)
        Fail("priority or authority is no valid character", file);
    if (std::string_view("NY2").find(header[102]) == std::string_view::npos)
        Fail("the cover flag is out of its column", file);
    const std::string delivery = header.substr(16, 10);
    for (std::size_t i = 1; i <= request.recipients.size(); ++i) {
        const std::string& record = lines[i];
        if (record.size() != kSendInfoRecipientWidth || record.compare(0, 5, "QDST2") != 0)
            Fail("a recipient record lost its width or tag", file);
        if (record.substr(125, 6) + record.substr(131, 4) != delivery || record.substr(135) != "  ")
            Fail("a recipient's delivery time differs from the header's", file);
    }
    for (std::size_t i = 1 + request.recipients.size(); i < lines.size(); ++i)
        if (lines[i].compare(0, 4, "   1") != 0)
            Fail("a cover line lost its prefix", file);
    return 0;
}
