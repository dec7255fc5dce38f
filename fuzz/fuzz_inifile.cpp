// The INI reader over any bytes: reading never fails, a written value reads
// back, and a file written by the store reads back to the same bytes.
#include "UnitIniFile.h"
#include "UnitUtil.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TIniFile ini(QStringLiteral("fuzz.ini"));
    ini.FromBytes(bytes);

    const QString sections[] = {QStringLiteral("Account"), QStringLiteral("Option"), QStringLiteral("a")};
    for (const QString &section : sections) {
        ini.ReadString(section, QStringLiteral("Username"), QString());
        ini.ReadInteger(section, QStringLiteral("a"), 7);
        ini.ReadBool(section, QStringLiteral("b"), true);
        try {
            TFontSpec font = TFontSpec::Default();
            LoadFont(ini, QStringLiteral("List"), font);
        } catch (const EConvertError &) {
        }
    }

    // Saved text parses to itself.
    const QByteArray once = ini.ToBytes();
    TIniFile again(QStringLiteral("fuzz.ini"));
    again.FromBytes(once);
    if (again.ToBytes() != once)
        abort();

    // A value written is the value read, whatever was there before.
    const QString value = QStringLiteral("v=1 ①");
    again.WriteString(QStringLiteral("Account"), QStringLiteral("Username"), value);
    again.WriteInteger(QStringLiteral("a"), QStringLiteral("n"), -12345);
    TIniFile third(QStringLiteral("fuzz.ini"));
    third.FromBytes(again.ToBytes());
    if (third.ReadString(QStringLiteral("account"), QStringLiteral("USERNAME"), QString()) != value)
        abort();
    if (third.ReadInteger(QStringLiteral("A"), QStringLiteral("n"), 0) != -12345)
        abort();
    return 0;
}
