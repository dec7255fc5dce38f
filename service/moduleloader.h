// The program's own plug-in modules (the HTTP client over libcurl, the sound
// player over Qt Multimedia), loaded on first use so that their libraries
// stay off the start.
#pragma once

#include <QFunctionPointer>
#include <QString>

// The function symbol of the module libNAME.so, looked for beside the
// program, in ../lib/wrenlet and in the build folder; null when the module
// or the symbol is missing (error, if given, says why). The module stays
// loaded; loading it twice is harmless.
QFunctionPointer resolveModuleFunction(const char *module, const char *symbol, QString *error = nullptr);
