// ParseDateTimeText over any text: a value or a conversion error, and a
// value always names a real date and time.
#include "UnitUtil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const TDateTime value = ParseDateTimeText(text);
        if (!QDateTimeFromDateTime(value).isValid())
            abort();
    } catch (const EConvertError &) {
    }
    return 0;
}
