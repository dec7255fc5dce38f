// parseDateTimeText over any text: a value or a conversion error, and a
// value always names a real date and time.
#include "datetime.h"
#include "textutil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const DateTime value = parseDateTimeText(text);
        if (!QDateTimeFromDateTime(value).isValid())
            abort();
    } catch (const ConvertError &) {
    }
    return 0;
}
