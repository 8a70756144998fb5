// Computers asking for their letters: uniquename_racer FILE PREFIX COUNT GO
// waits until the file GO exists, then asks for the names PREFIX0 to
// PREFIX<COUNT-1> in turn and prints each one's letters on a line (exit 0),
// or stops at the first failure (exit 1). The racing test starts several at
// once.

#include "shared/uniquename/UniqueName.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: uniquename_racer FILE PREFIX COUNT GO\n");
        return 2;
    }
    // Looking often, so that every racer starts within a millisecond.
    for (int waited = 0; !QFile::exists(QFile::decodeName(argv[4])); ++waited) {
        if (waited > 30000)
            return 2;
        ::usleep(1000);
    }
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        const UniqueNameOutcome outcome =
            FindOrAddUniqueName(QFile::decodeName(argv[1]), QByteArray(argv[2]) + QByteArray::number(i));
        if (outcome.status != UniqueNameStatus::Ok) {
            std::fprintf(stderr, "status %d\n", static_cast<int>(outcome.status));
            return 1;
        }
        std::printf("%s\n", outcome.letters.constData());
    }
    return 0;
}
