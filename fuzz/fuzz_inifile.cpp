// The INI reader over any bytes: reading never fails, a written value reads
// back, and a file written by the store reads back to the same bytes.
#include "fonts.h"
#include "inifile.h"
#include "textutil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini(QStringLiteral("fuzz.ini"));
    ini.fromBytes(bytes);

    const QString sections[] = {QStringLiteral("Account"), QStringLiteral("Option"), QStringLiteral("a")};
    for (const QString &section : sections) {
        ini.readString(section, QStringLiteral("Username"), QString());
        ini.readInteger(section, QStringLiteral("a"), 7);
        ini.readBool(section, QStringLiteral("b"), true);
        try {
            FontSpec font = FontSpec::defaultValue();
            loadFont(ini, QStringLiteral("List"), font);
        } catch (const ConvertError &) {
        }
    }

    // Saved text parses to itself.
    const QByteArray once = ini.toBytes();
    IniFile again(QStringLiteral("fuzz.ini"));
    again.fromBytes(once);
    if (again.toBytes() != once)
        abort();

    // A value written is the value read, whatever was there before.
    const QString value = QStringLiteral("v=1 ①");
    again.writeString(QStringLiteral("Account"), QStringLiteral("Username"), value);
    again.writeInteger(QStringLiteral("a"), QStringLiteral("n"), -12345);
    IniFile third(QStringLiteral("fuzz.ini"));
    third.fromBytes(again.toBytes());
    if (third.readString(QStringLiteral("account"), QStringLiteral("USERNAME"), QString()) != value)
        abort();
    if (third.readInteger(QStringLiteral("A"), QStringLiteral("n"), 0) != -12345)
        abort();
    return 0;
}
