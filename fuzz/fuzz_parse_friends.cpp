// TimelineDocument::parseXml over arbitrary answer bodies: it must return, never crash,
// never read outside the document.
#include "timelinedocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TimelineDocument list;
    list.parseXml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
