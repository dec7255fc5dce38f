// TUsers::ParseXml over arbitrary answer bodies: it must return, never crash,
// never read outside the document.
#include "UnitUser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TUsers list;
    list.ParseXml(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
