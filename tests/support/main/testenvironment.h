// The environment every test program and the programs it starts run in:
// offscreen windows, a private runtime folder, no proxy from outside, and the
// sanitizer options (suppressions name system libraries only).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdlib>

// LeakSanitizer reads this before main; the same list is handed to child
// processes through LSAN_OPTIONS below.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6DBus.so\n"
           "leak:libqoffscreen.so\n"
           "leak:libqxcb.so\n"
           "leak:libxcb\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libpulse\n"
           "leak:libgstreamer\n"
           "leak:libQt6Multimedia.so\n";
}

inline void setDefaultEnv(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

inline void setTestEnvironment(bool widgets)
{
    if (widgets)
        setDefaultEnv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray runtime = WRENLET_TEST_RUNTIME_DIR;
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    QFile::setPermissions(QString::fromLocal8Bit(runtime),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setDefaultEnv("XDG_RUNTIME_DIR", runtime);
    setDefaultEnv("LSAN_OPTIONS", "suppressions=" WRENLET_LSAN_SUPPRESSIONS ":print_suppressions=0");
    setDefaultEnv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    // Requests must reach 127.0.0.1 directly unless a test sets a proxy.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}
