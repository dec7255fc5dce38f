/*
 * Text rules for the tag chooser and the list search: splitting the tag text, adding a bracketed
 * tag, ASCII-only upper case and a one-way row search.
 */
#include "tagssearch.h"

QStringList splitTagList(const QString &tags)
{
    // The lines of the text, as a string list reads a text: CR LF, CR or LF
    // each end a line; a text ending in a break has no empty last line.
    QStringList items;
    qsizetype start = 0;
    qsizetype index = 0;
    const qsizetype size = tags.size();
    while (index < size) {
        const QChar c = tags[index];
        if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            items.append(tags.mid(start, index - start));
            if (c == QLatin1Char('\r') && index + 1 < size && tags[index + 1] == QLatin1Char('\n'))
                ++index;
            // After CR LF the index sits on the LF, so the next item starts past both; a text
            // ending in a separator leaves start at size and adds no empty item, and an empty text
            // gives an empty list.
            start = index + 1;
        }
        ++index;
    }
    if (start < size)
        items.append(tags.mid(start));
    return items;
}

QString appendTag(const QString &input, const QString &tag)
{
    if (tag.isEmpty())
        return input;
    const QString mark = QLatin1Char('[') + tag + QLatin1Char(']');
    if (input.contains(mark))
        return input;
    return input + mark;
}

QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

int findRow(int count, int selected, const SearchOptions &options,
            const std::function<QString(int row)> &rowText)
{
    if (selected < 0 || selected >= count || options.text.isEmpty())
        return -1;
    // Both sides are folded with asciiUpper and then compared case-sensitively, so without
    // matchCase only a to z match in either case.
    const QString wanted = options.matchCase ? options.text : asciiUpper(options.text);
    const int step = options.direction == SearchDirection::down ? 1 : -1;
    // The search begins beside the selection, so the selected row itself is never tested: selected
    // 4 of count 5 going down tests no row and gives -1.
    for (int row = selected + step; row >= 0 && row < count; row += step) {
        const QString text = rowText(row);
        if ((options.matchCase ? text : asciiUpper(text)).contains(wanted, Qt::CaseSensitive))
            return row;
    }
    return -1;
}
