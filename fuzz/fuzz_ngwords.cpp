// The NG-word file reader over any bytes: the words it reads are written
// and read back unchanged.
#include "settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList words = Settings::parseNgWords(bytes);
    const QByteArray written = Settings::formatNgWords(words);
    if (Settings::parseNgWords(written) != words)
        abort();
    return 0;
}
