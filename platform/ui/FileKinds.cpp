#include "platform/ui/FileKinds.h"

#include <iterator>

namespace {

struct FileKind
{
    const char* suffix; // lower case
    const char* name;
};

// The document's name is the one its file type is registered under; the
// others are the singular of their choosers' filter entries.
constexpr FileKind kFileKinds[] = {
    {"wvd", "KWVD Document"}, {"jvx", "WVD Export File"}, {"fef", "Font Exchange File"},
    {"xdr", "Schema File"},   {"dir", "Directory File"},  {"raw_splf", "Raw Spooled File Data"},
};

} // namespace

QString OwnFileKindName(const QString& suffix)
{
    const QString wanted = suffix.toLower();
    for (const FileKind& kind : kFileKinds) {
        if (wanted == QLatin1String(kind.suffix))
            return QString::fromLatin1(kind.name);
    }
    return {};
}
