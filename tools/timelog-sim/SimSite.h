// The service's web site as the client opens it in a browser: the top page
// ("/") and a user's home page ("/?ID").
#pragma once

#include "SimDocuments.h"

#include <QByteArray>
#include <optional>

// user: the page's owner, or none for the top page; entries: that user's
// latest entries (or everyone's on the top page).
QByteArray SitePage(const QList<TSimUser> &users, const std::optional<TSimUser> &user,
                    const QList<TSimEntry> &entries);
