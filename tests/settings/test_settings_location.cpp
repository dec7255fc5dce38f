// Where the INI and NG-word files live: beside a built copy of the program,
// in the user's configuration folder for an installed one.
#include "settings.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct LocationCase {
    const char *programDir;
    bool writable;
    const char *configDir;
    const char *expected;
};

const LocationCase LocationCases[] = {
    // A build or an unpacked copy keeps its files beside itself.
    {"/work/build/bin", true, "/home/u/.config/wrenlet", "/work/build/bin"},
    {"/home/u/wrenlet", true, "/home/u/.config/wrenlet", "/home/u/wrenlet"},
    // Installed under a system prefix: the configuration folder, even for
    // root, who can write there.
    {"/usr/bin", true, "/root/.config/wrenlet", "/root/.config/wrenlet"},
    {"/usr/local/bin", true, "/root/.config/wrenlet", "/root/.config/wrenlet"},
    {"/usr", true, "/root/.config/wrenlet", "/root/.config/wrenlet"},
    {"/opt/wrenlet/bin", true, "/root/.config/wrenlet", "/root/.config/wrenlet"},
    {"/usr/bin/", true, "/root/.config/wrenlet", "/root/.config/wrenlet"},
    {"/usr/bin", false, "/home/u/.config/wrenlet", "/home/u/.config/wrenlet"},
    // A folder that cannot be written, wherever it is.
    {"/srv/readonly/bin", false, "/home/u/.config/wrenlet", "/home/u/.config/wrenlet"},
    // Names that only begin like a system prefix are not under it.
    {"/usrlocal/bin", true, "/home/u/.config/wrenlet", "/usrlocal/bin"},
    {"/optional", true, "/home/u/.config/wrenlet", "/optional"},
    // No configuration folder known: beside the program is all there is.
    {"/usr/bin", true, "", "/usr/bin"},
    {"/srv/readonly/bin", false, "", "/srv/readonly/bin"},
};

TEST(SettingsLocation, BuiltCopyBesideInstalledCopyInConfigFolder)
{
    for (const LocationCase &c : LocationCases) {
        SCOPED_TRACE(QStringLiteral("%1 writable=%2 config=%3")
                         .arg(QString::fromUtf8(c.programDir))
                         .arg(c.writable)
                         .arg(QString::fromUtf8(c.configDir))
                         .toStdString());
        EXPECT_EQ(Settings::settingsFolder(QString::fromUtf8(c.programDir), c.writable,
                                             QString::fromUtf8(c.configDir)),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
