/*
 * Looks for the file libNAME.so in three folders in turn and returns the first place's symbol that
 * resolves; the folders come from the running program's own path and a build-time folder.
 */
#include "moduleloader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QFunctionPointer resolveModuleFunction(const char *module, const char *symbol, QString *error)
{
    const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(module));
    // The canonical path of /proc/self/exe is the folder of the running program, whatever the
    // current folder is.
    const QString programDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QStringList places{
        programDir,
        programDir + QStringLiteral("/../lib/wrenlet"),
        QStringLiteral(WRENLET_MODULE_DIR),
    };
    QString why;
    for (const QString &place : places) {
        const QString path = QDir(place).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        if (QFunctionPointer function = library.resolve(symbol))
            return function;
        // Only the last failed place's reason is kept; folders without the file add none.
        why = library.errorString();
    }
    if (error)
        *error = why.isEmpty() ? QStringLiteral("%1 not found").arg(file) : why;
    return nullptr;
}
