// The NG-word file reader over any bytes: the words it reads are written
// and read back unchanged.
#include "UnitWrenPrefs.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList words = TWrenPrefs::ParseNGWords(bytes);
    const QByteArray written = TWrenPrefs::FormatNGWords(words);
    if (TWrenPrefs::ParseNGWords(written) != words)
        abort();
    return 0;
}
