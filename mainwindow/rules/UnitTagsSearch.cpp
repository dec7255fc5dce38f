/*
 * Splits the tag setting into chooser items, appends a bracketed tag, and searches list rows for a
 * text. The search reads each row through the caller's function and folds case only with
 * AsciiUpper.
 */
#include "UnitTagsSearch.h"

QStringList SplitTagList(const QString &tags)
{
    // The lines of the text, as a string list reads a text: CR LF, CR or LF
    // each end a line; a text ending in a break has no empty last line.
    QStringList items;
    qsizetype start = 0;
    qsizetype index = 0;
    const qsizetype size = tags.size();
    while (index < size) {
        const QChar c = tags[index];
        // A comma ends an item exactly as a line break does, so "a,b\nc" gives "a", "b", "c".
        if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            items.append(tags.mid(start, index - start));
            // CR LF counts as one break. Skipping the LF keeps "a\r\nb" from giving an empty item
            // between "a" and "b".
            if (c == QLatin1Char('\r') && index + 1 < size && tags[index + 1] == QLatin1Char('\n'))
                ++index;
            start = index + 1;
        }
        ++index;
    }
    if (start < size)
        items.append(tags.mid(start));
    return items;
}

QString AddTag(const QString &input, const QString &tag)
{
    if (tag.isEmpty())
        return input;
    const QString mark = QLatin1Char('[') + tag + QLatin1Char(']');
    if (input.contains(mark))
        return input;
    return input + mark;
}

QString AsciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

int FindRow(int count, int selected, const TSearchOptions &options,
            const std::function<QString(int row)> &rowText)
{
    if (selected < 0 || selected >= count || options.Text.isEmpty())
        return -1;
    // Without MatchCase both sides are upper-cased and then compared case-sensitively, so only
    // ASCII letters fold. "B" finds "abc", but a non-ASCII letter must match exactly.
    const QString wanted = options.MatchCase ? options.Text : AsciiUpper(options.Text);
    const int step = options.Direction == TSearchDirection::Down ? 1 : -1;
    for (int row = selected + step; row >= 0 && row < count; row += step) {
        const QString text = rowText(row);
        if ((options.MatchCase ? text : AsciiUpper(text)).contains(wanted, Qt::CaseSensitive))
            return row;
    }
    return -1;
}
