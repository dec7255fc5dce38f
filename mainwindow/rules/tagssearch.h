// The user's tags (the chooser's items, "タグ追加") and the search over the
// rows of a list.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Commas become line breaks and each line an item: "a,,b" gives an empty
// item, a break at the very end none, blanks stay.
QStringList splitTagList(const QString &tags);

// The input with "[tag]" appended; unchanged when the tag is empty or
// "[tag]" is already in it.
QString appendTag(const QString &input, const QString &tag);

// Only "a" to "z" change; every other character stays as it is.
QString asciiUpper(const QString &text);

enum class SearchDirection { down, Up };

struct SearchOptions {
    QString text;
    SearchDirection direction = SearchDirection::down;
    bool matchCase = false;
};

// The first row after (down) or before (up) the selected row whose text
// (caption directly followed by the second column) contains the search text;
// -1 when there is none, no selection (selected < 0) or an empty search text.
// No wrap-around.
int findRow(int count, int selected, const SearchOptions &options,
            const std::function<QString(int row)> &rowText);
