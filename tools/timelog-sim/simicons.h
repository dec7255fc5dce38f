// The 75 x 75 author icons, drawn here from the user id: a coloured ground
// with a simple figure, so every friend is told apart at a glance.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray iconPng(const QString &userId);
