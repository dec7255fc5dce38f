// unscramblePassword over any text, and the scrambling round trip over any
// password.
#include "passwordscramble.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString scrambled = QString::fromLatin1(bytes);
    try {
        unscramblePassword(scrambled);
        if (bytes.size() % 4 != 0)
            abort(); // the uneven size must be reported
    } catch (const std::runtime_error &) {
        if (bytes.size() % 4 == 0)
            abort();
    }
    QString strict;
    if (tryUnscramblePassword(scrambled, strict) && bytes.size() % 4 != 0)
        abort();

    // Any password without NUL and without the key character comes back.
    const QString password = QString::fromUtf8(bytes);
    if (!password.contains(QChar(u'\0')) && !password.contains(QChar(0x1C))) {
        QString back;
        if (!tryUnscramblePassword(scramblePassword(password), back) || back != password)
            abort();
    }
    return 0;
}
