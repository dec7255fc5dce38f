// htmlUnescape over any text: never longer than its input, and text without
// "&" is left alone.
#include "textutil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString out = htmlUnescape(text);
    if (out.size() > text.size())
        abort();
    if (!text.contains(u'&') && out != text)
        abort();
    return 0;
}
