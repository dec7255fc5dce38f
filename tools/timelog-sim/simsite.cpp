/*
 * Builds the HTML of the service's top page or a user's home page as UTF-8 bytes. Every value put
 * into the page passes through htmlEscape. Both the entry list and the member list link to "/?ID"
 * home pages.
 */
#include "simsite.h"

QByteArray sitePage(const QList<SimUser> &users, const std::optional<SimUser> &user,
                    const QList<SimEntry> &entries)
{
    QString title = user ? user->name + QStringLiteral(" (") + user->id + QStringLiteral(") - Timelog")
                         : QStringLiteral("Timelog");
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
                                  "<title>%1</title></head><body>\n")
                       .arg(htmlEscape(title));
    html += QStringLiteral("<h1><a href=\"/\">Timelog</a></h1>\n");
    if (user) {
        // The icon URL comes from the user's id, e.g. id "u1" gives "/icons/u1.png".
        html += QStringLiteral("<h2><img src=\"/icons/%1.png\" width=\"75\" height=\"75\" alt=\"\"> %2</h2>\n")
                    .arg(htmlEscape(user->id), htmlEscape(user->name));
        html += QStringLiteral("<p>%1</p>\n").arg(htmlEscape(user->profMsg));
    }
    html += QStringLiteral("<ul>\n");
    // Entries appear in the order given; the page does not sort them.
    for (const SimEntry &e : entries)
        html += QStringLiteral("<li>%1 <a href=\"/?%2\">%3</a>: %4</li>\n")
                    .arg(htmlEscape(formatModified(e.modified)), htmlEscape(e.authorId),
                         htmlEscape(e.authorName), htmlEscape(e.text));
    html += QStringLiteral("</ul>\n<h3>メンバー</h3>\n<ul>\n");
    for (const SimUser &u : users)
        html += QStringLiteral("<li><a href=\"/?%1\">%2</a></li>\n").arg(htmlEscape(u.id), htmlEscape(u.name));
    html += QStringLiteral("</ul>\n</body></html>\n");
    return html.toUtf8();
}
