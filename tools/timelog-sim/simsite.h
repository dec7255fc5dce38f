// The service's web site as the client opens it in a browser: the top page
// ("/") and a user's home page ("/?ID").
#pragma once

#include "simdocuments.h"

#include <QByteArray>
#include <optional>

// user: the page's owner, or none for the top page; entries: that user's
// latest entries (or everyone's on the top page).
QByteArray sitePage(const QList<SimUser> &users, const std::optional<SimUser> &user,
                    const QList<SimEntry> &entries);
