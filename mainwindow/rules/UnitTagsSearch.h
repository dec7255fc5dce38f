// The user's tags (the chooser's items, "タグ追加") and the search over the
// rows of a list.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Commas become line breaks and each line an item: "a,,b" gives an empty
// item, a break at the very end none, blanks stay.
QStringList SplitTagList(const QString &tags);

// The input with "[tag]" appended; unchanged when the tag is empty or
// "[tag]" is already in it.
QString AddTag(const QString &input, const QString &tag);

// Only "a" to "z" change; every other character stays as it is.
QString AsciiUpper(const QString &text);

enum class TSearchDirection { Down, Up };

struct TSearchOptions {
    QString Text;
    TSearchDirection Direction = TSearchDirection::Down;
    bool MatchCase = false;
};

// The first row after (down) or before (up) the selected row whose text
// (caption directly followed by the second column) contains the search text;
// -1 when there is none, no selection (selected < 0) or an empty search text.
// No wrap-around.
int FindRow(int count, int selected, const TSearchOptions &options,
            const std::function<QString(int row)> &rowText);
