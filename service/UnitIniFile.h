// An INI file kept as its lines, with the semantics of the Windows profile
// API: a value is replaced in place, a missing key is added at the end of its
// section, a missing section at the end of the file, every other line is kept
// as it was; section and key names compare without case; blanks around a
// value are not part of it; at most 2047 characters of a value are read.
// Of duplicate sections or keys the first counts; a line without "=" holds
// no value. A line whose bytes do not decode reads as missing (the default)
// and is written back byte for byte.
//
// Files are CP932 (Shift-JIS). A file that starts with the UTF-8 byte-order
// mark is read as UTF-8; a file whose text CP932 cannot hold whole is written
// as UTF-8 with the mark, so nothing typed is lost. Lines end in CR LF when
// written; CR LF, LF and CR are accepted on reading.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(QString fileName);

    const QString &FileName() const { return FFileName; }

    // Reads the file; a missing file is an empty one. Returns false (and keeps
    // an empty text) only when the file exists but cannot be read.
    bool Load();
    // Writes the whole text at once through a temporary file that replaces
    // the old one, so a failed write leaves the previous file whole.
    // On failure ErrorString() tells why.
    bool Save();
    QString ErrorString() const { return FError; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    qint32 ReadInteger(const QString &section, const QString &key, qint32 def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    bool HasKey(const QString &section, const QString &key) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint32 value);
    void WriteBool(const QString &section, const QString &key, bool value);

    // The file's bytes as Save() would write them.
    QByteArray ToBytes() const;
    void FromBytes(const QByteArray &bytes);

private:
    struct Line {
        QString Text;       // decoded line
        QByteArray Raw;     // bytes as read, written back unchanged when possible
        bool Changed = false;
        bool Invalid = false; // the bytes did not decode cleanly
    };
    struct KeyRef {
        qsizetype Section = -1; // line of the section header, -1 when missing
        qsizetype Key = -1;     // line of the key, -1 when missing
    };
    KeyRef Find(const QString &section, const QString &key) const;
    void SetLine(qsizetype index, const QString &text);
    void InsertLine(qsizetype index, const QString &text);

    QString FFileName;
    std::vector<Line> FLines;
    bool FUtf8 = false;     // the file as read started with the UTF-8 mark
    QString FError;
};

// Replaces a file's content in one step: the bytes go to a temporary file in
// the same folder (made when missing), which then takes the file's place. On
// any failure the old file stays whole and error tells why.
bool WriteFileAtomic(const QString &fileName, const QByteArray &bytes, QString &error);

// Text file helpers with the same encoding rule (CP932, or UTF-8 after a BOM).
QString DecodeAnsiFile(const QByteArray &bytes);
// Encodes as CP932, or as UTF-8 with a BOM when CP932 cannot hold the text.
QByteArray EncodeAnsiFile(const QString &text);
// CP932 bytes of a text, for values that go out as 8-bit text (Basic auth).
// When CP932 cannot hold the whole text, its UTF-8 bytes instead (never the
// encoder's FC FC substitutes); U+001A (an undecodable byte) is left out.
QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);
// Plain CP932, without fallback: ok is false when CP932 cannot hold the text
// (encoding) or the bytes are not valid CP932 (decoding).
QByteArray EncodeAnsi(const QString &text, bool *ok = nullptr);
QString DecodeAnsi(const QByteArray &bytes, bool *ok = nullptr);
bool CanEncodeAnsi(const QString &text);
// UTF-8 that keeps a leading U+FEFF as a character (the file's own mark is
// stripped before); ok is false for invalid sequences.
QString DecodeUtf8(QByteArrayView bytes, bool *ok = nullptr);
