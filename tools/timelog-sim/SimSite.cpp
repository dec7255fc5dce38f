/*
 * Builds one HTML page as UTF-8 bytes: a title and heading, the optional owner's icon and profile
 * message, the given entries, and a member list linking each user to "/?ID". Every value taken
 * from users or entries passes through HtmlEscape before it lands in the markup.
 */
#include "SimSite.h"

QByteArray SitePage(const QList<TSimUser> &users, const std::optional<TSimUser> &user,
                    const QList<TSimEntry> &entries)
{
    // The title names the owner as "Name (Id) - Timelog"; the whole title is escaped once, in the
    // arg below.
    QString title = user ? user->Name + QStringLiteral(" (") + user->Id + QStringLiteral(") - Timelog")
                         : QStringLiteral("Timelog");
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
                                  "<title>%1</title></head><body>\n")
                       .arg(HtmlEscape(title));
    html += QStringLiteral("<h1><a href=\"/\">Timelog</a></h1>\n");
    if (user) {
        html += QStringLiteral("<h2><img src=\"/icons/%1.png\" width=\"75\" height=\"75\" alt=\"\"> %2</h2>\n")
                    .arg(HtmlEscape(user->Id), HtmlEscape(user->Name));
        html += QStringLiteral("<p>%1</p>\n").arg(HtmlEscape(user->ProfMsg));
    }
    html += QStringLiteral("<ul>\n");
    // Each entry shows its formatted time, then its author's name linked to that author's page by
    // id.
    for (const TSimEntry &e : entries)
        html += QStringLiteral("<li>%1 <a href=\"/?%2\">%3</a>: %4</li>\n")
                    .arg(HtmlEscape(FormatModified(e.Modified)), HtmlEscape(e.AuthorId),
                         HtmlEscape(e.AuthorName), HtmlEscape(e.Text));
    html += QStringLiteral("</ul>\n<h3>メンバー</h3>\n<ul>\n");
    for (const TSimUser &u : users)
        html += QStringLiteral("<li><a href=\"/?%1\">%2</a></li>\n").arg(HtmlEscape(u.Id), HtmlEscape(u.Name));
    html += QStringLiteral("</ul>\n</body></html>\n");
    return html.toUtf8();
}
