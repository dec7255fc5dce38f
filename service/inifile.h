// An INI file kept as its lines, with the semantics of the Windows profile
// API: a value is replaced in place, a missing key is added at the end of its
// section, a missing section at the end of the file, every other line is kept
// as it was; section and key names compare without case; blanks around a
// value are not part of it; at most 2047 characters of a value are read.
// Of duplicate sections or keys the first counts; a line without "=" holds
// no value. A line whose bytes do not decode reads as missing (the default)
// and is written back byte for byte.
//
// Files are CP932 (Shift-JIS), UTF-8 with or without the byte-order mark, or
// UTF-16 with its mark (detectFileEncoding). A file keeps its encoding, except
// that UTF-16 is written as UTF-8 with the mark and a CP932 file whose text
// CP932 cannot hold whole turns UTF-8 with the mark, so nothing typed is
// lost; every line is then encoded again from the text it was read as. Lines
// end in CR LF when written; CR LF, LF and CR are accepted on reading.
#pragma once

#include "textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    // Reads the file; a missing file is an empty one. Returns false (and keeps
    // an empty text) only when the file exists but cannot be read.
    bool load();
    // Writes the whole text at once through a temporary file that replaces
    // the old one, so a failed write leaves the previous file whole.
    // On failure errorString() tells why.
    bool save();
    QString errorString() const { return m_error; }

    QString readString(const QString &section, const QString &key, const QString &def) const;
    qint32 readInteger(const QString &section, const QString &key, qint32 def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    bool hasKey(const QString &section, const QString &key) const;
    // The key is there but its line's bytes did not decode (it reads as the
    // default and stays byte for byte unless written with another value).
    bool isUnreadable(const QString &section, const QString &key) const;
    // The encoding of the file as read, and the one save() would write.
    FileEncoding encoding() const { return m_encoding; }
    FileEncoding savedEncoding() const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);
    void writeBool(const QString &section, const QString &key, bool value);

    // The file's bytes as Save() would write them.
    QByteArray toBytes() const;
    void fromBytes(const QByteArray &bytes);

private:
    struct Line {
        QString text;       // decoded line
        QByteArray raw;     // bytes as read, written back unchanged when possible
        bool changed = false;
        bool invalid = false; // the bytes did not decode cleanly
    };
    struct KeyRef {
        qsizetype section = -1; // line of the section header, -1 when missing
        qsizetype key = -1;     // line of the key, -1 when missing
    };
    KeyRef find(const QString &section, const QString &key) const;
    QByteArray bytesIn(FileEncoding encoding) const;
    void setLine(qsizetype index, const QString &text);
    void insertLine(qsizetype index, const QString &text);

    QString m_fileName;
    std::vector<Line> m_lines;
    FileEncoding m_encoding = FileEncoding::Cp932; // of the file as read
    QString m_error;
};

// Replaces a file's content in one step: the bytes go to a temporary file in
// the same folder (made when missing), which then takes the file's place. On
// any failure the old file stays whole and error tells why. A file without
// any write permission (mode 0444) is not replaced: EACCES.
bool writeFileAtomic(const QString &fileName, const QByteArray &bytes, QString &error);
// Removes the temporary files a save of this file left behind when the
// program was killed during it. Call only while no other copy can be saving
// (the program holds its single-instance lock). Returns how many went.
int removeLeftoverTemporaryFiles(const QString &fileName);
