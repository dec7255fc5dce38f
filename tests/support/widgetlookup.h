// Tests reach a window's parts as a user names them: by object name. The
// lookups return null when nothing of that name and type is there.
#pragma once

#include <QAction>
#include <QObject>
#include <QString>

template <class T = QObject>
T *widget(const QObject &root, const char *name)
{
    for (QObject *child : root.findChildren<QObject *>(QString::fromLatin1(name)))
        if (auto *typed = dynamic_cast<T *>(child))
            return typed;
    return nullptr;
}

inline QAction *action(const QObject &root, const char *name)
{
    return widget<QAction>(root, name);
}

// Triggers the named action as its menu item or shortcut would.
inline void trigger(const QObject &root, const char *name)
{
    if (QAction *named = action(root, name))
        named->trigger();
}
