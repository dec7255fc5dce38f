#include "UnitIniFile.h"

#include "UnitUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");
// The profile API hands out at most this many characters of a value.
constexpr qsizetype MaxValueLength = 2047;

QStringView TrimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && (s[begin] == u' ' || s[begin] == u'\t'))
        ++begin;
    while (end > begin && (s[end - 1] == u' ' || s[end - 1] == u'\t'))
        --end;
    return s.sliced(begin, end - begin);
}

bool IsBlank(const QString &line)
{
    return TrimBlanks(line).isEmpty();
}

// "[name]"; a missing "]" takes the rest of the line as the name.
bool SectionName(const QString &line, QStringView &name)
{
    const QStringView t = TrimBlanks(line);
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    name = TrimBlanks(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
    return true;
}

// "key=value"; a line without "=" holds no value and is kept as it is.
bool KeyValue(const QString &line, QStringView &key, QStringView &value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = TrimBlanks(QStringView(line).first(eq));
    value = TrimBlanks(QStringView(line).sliced(eq + 1));
    return !key.isEmpty();
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would split it into two lines of the
// file, so such characters are written as spaces.
QString OneLine(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            c = u' ';
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Encodings

// ICU's CP932 swaps the control codes 0x1A, 0x1C and 0x7F the IBM way;
// Windows keeps them as they are, so they pass through here untouched
// (none of them is ever part of a double-byte character).
namespace {

bool PassesThrough(char16_t c)
{
    return c == 0x1A || c == 0x1C || c == 0x7F;
}

} // namespace

QByteArray EncodeAnsi(const QString &text, bool *ok)
{
    QByteArray bytes;
    bool good = true;
    auto encodeRun = [&](qsizetype begin, qsizetype end) {
        if (end <= begin)
            return;
        QStringEncoder encoder("CP932", QStringConverter::Flag::Stateless);
        bytes += encoder(QStringView(text).sliced(begin, end - begin));
        good = good && encoder.isValid() && !encoder.hasError();
    };
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!PassesThrough(text[i].unicode()))
            continue;
        encodeRun(begin, i);
        bytes += char(text[i].unicode());
        begin = i + 1;
    }
    encodeRun(begin, text.size());
    if (ok)
        *ok = good;
    return bytes;
}

QString DecodeAnsi(const QByteArray &bytes, bool *ok)
{
    QString text;
    bool good = true;
    auto decodeRun = [&](qsizetype begin, qsizetype end) {
        if (end <= begin)
            return;
        QStringDecoder decoder("CP932", QStringConverter::Flag::Stateless);
        text += decoder(QByteArrayView(bytes).sliced(begin, end - begin));
        good = good && decoder.isValid() && !decoder.hasError();
    };
    qsizetype begin = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!PassesThrough(char16_t(uchar(bytes[i]))))
            continue;
        decodeRun(begin, i);
        text += QChar(char16_t(uchar(bytes[i])));
        begin = i + 1;
    }
    decodeRun(begin, bytes.size());
    if (ok)
        *ok = good;
    return text;
}

bool CanEncodeAnsi(const QString &text)
{
    bool ok = false;
    EncodeAnsi(text, &ok);
    return ok;
}

QString DecodeUtf8(QByteArrayView bytes, bool *ok)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QString DecodeAnsiFile(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Bom))
        return DecodeUtf8(QByteArrayView(bytes).sliced(Utf8Bom.size()));
    return DecodeAnsi(bytes);
}

QByteArray EncodeAnsiFile(const QString &text)
{
    bool ok = false;
    const QByteArray bytes = EncodeAnsi(text, &ok);
    if (ok)
        return bytes;
    return Utf8Bom + text.toUtf8();
}

QByteArray ToAnsi(const QString &text)
{
    QString clean = text;
    clean.remove(QChar(0x1A));
    bool ok = false;
    const QByteArray bytes = EncodeAnsi(clean, &ok);
    return ok ? bytes : clean.toUtf8();
}

QString FromAnsi(const QByteArray &bytes)
{
    return DecodeAnsi(bytes);
}

// ---------------------------------------------------------------------------
// Whole-file replacement

bool WriteFileAtomic(const QString &fileName, const QByteArray &bytes, QString &error)
{
    error.clear();
    // A link stays a link: its target is what gets replaced.
    QFileInfo info(fileName);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    info = QFileInfo(target);
    const QString dir = info.absolutePath();
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("cannot create the folder %1").arg(dir);
        return false;
    }

    QByteArray tempName = QFile::encodeName(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        error = qt_error_string(errno);
        return false;
    }
    auto fail = [&](int code) {
        error = qt_error_string(code);
        ::close(fd);
        ::unlink(tempName.constData());
        return false;
    };

    // The old file's permissions carry over; a new file is the user's own.
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);

    // QSaveFile reports success after a short write (a full disk), so the
    // writing is done here, every byte accounted for.
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        error = qt_error_string(errno);
        ::unlink(tempName.constData());
        return false;
    }
    if (::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0) {
        error = qt_error_string(errno);
        ::unlink(tempName.constData());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(QString fileName)
    : FFileName(std::move(fileName))
{
}

bool TIniFile::Load()
{
    FError.clear();
    QFile file(FFileName);
    if (!file.exists()) {
        FromBytes({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        FError = file.errorString();
        FromBytes({});
        return false;
    }
    FromBytes(file.readAll());
    return true;
}

bool TIniFile::Save()
{
    const QByteArray bytes = ToBytes();
    if (!WriteFileAtomic(FFileName, bytes, FError))
        return false;
    FromBytes(bytes); // what is on disk now
    return true;
}

void TIniFile::FromBytes(const QByteArray &bytes)
{
    FLines.clear();
    FUtf8 = bytes.startsWith(Utf8Bom);
    const QByteArray data = FUtf8 ? bytes.sliced(Utf8Bom.size()) : bytes;

    auto addLine = [&](qsizetype begin, qsizetype end) {
        Line line;
        line.Raw = data.sliced(begin, end - begin);
        bool ok = false;
        line.Text = FUtf8 ? DecodeUtf8(line.Raw, &ok) : DecodeAnsi(line.Raw, &ok);
        line.Invalid = !ok;
        FLines.push_back(std::move(line));
    };

    // CR LF, a lone LF and a lone CR all end a line (neither byte occurs
    // inside a CP932 or UTF-8 character).
    qsizetype begin = 0;
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        addLine(begin, i);
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    if (begin < n)
        addLine(begin, n);
}

QByteArray TIniFile::ToBytes() const
{
    // A file that was UTF-8 stays so; a CP932 file turns UTF-8 only when a
    // new text cannot be held in CP932.
    bool utf8 = FUtf8;
    for (const Line &line : FLines) {
        if (!utf8 && line.Changed && !CanEncodeAnsi(line.Text))
            utf8 = true;
    }
    QByteArray out;
    if (utf8)
        out += Utf8Bom;
    for (const Line &line : FLines) {
        if (!line.Changed && (utf8 == FUtf8 || line.Invalid))
            out += line.Raw; // as read, byte for byte
        else
            out += utf8 ? line.Text.toUtf8() : EncodeAnsi(line.Text);
        out += "\r\n";
    }
    return out;
}

TIniFile::KeyRef TIniFile::Find(const QString &section, const QString &key) const
{
    // Only the first section of a name counts, and within it the first key.
    KeyRef ref;
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i) {
        const QString &text = FLines[size_t(i)].Text;
        QStringView name;
        if (SectionName(text, name)) {
            if (ref.Section >= 0)
                break;
            if (SameName(name, section))
                ref.Section = i;
            continue;
        }
        QStringView k;
        QStringView v;
        if (ref.Section >= 0 && KeyValue(text, k, v) && SameName(k, key)) {
            ref.Key = i;
            break;
        }
    }
    return ref;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const KeyRef ref = Find(section, key);
    if (ref.Key < 0)
        return def;
    const Line &line = FLines[size_t(ref.Key)];
    if (line.Invalid)
        return def; // bytes that are no text give no value
    QStringView k;
    QStringView value;
    KeyValue(line.Text, k, value);
    if (value.size() > MaxValueLength) {
        qsizetype len = MaxValueLength;
        if (value[len - 1].isHighSurrogate())
            --len;
        value = value.first(len);
    }
    return value.toString();
}

qint32 TIniFile::ReadInteger(const QString &section, const QString &key, qint32 def) const
{
    // "0x..." is hexadecimal, as is "$..."; anything else that is not a
    // decimal integer gives the default.
    qint32 value = 0;
    return StrToIntDef(ReadString(section, key, QString()), value) ? value : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::HasKey(const QString &section, const QString &key) const
{
    return Find(section, key).Key >= 0;
}

void TIniFile::SetLine(qsizetype index, const QString &text)
{
    Line &line = FLines[size_t(index)];
    line.Text = text;
    line.Raw.clear();
    line.Changed = true;
    line.Invalid = false;
}

void TIniFile::InsertLine(qsizetype index, const QString &text)
{
    Line line;
    line.Text = text;
    line.Changed = true;
    FLines.insert(FLines.begin() + index, std::move(line));
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString cleanValue = OneLine(value);
    const KeyRef ref = Find(section, key);
    if (ref.Key >= 0) {
        const Line &line = FLines[size_t(ref.Key)];
        QStringView oldKey;
        QStringView oldValue;
        KeyValue(line.Text, oldKey, oldValue);
        if (!line.Invalid && oldValue == cleanValue)
            return; // unchanged: the line stays as it was
        SetLine(ref.Key, oldKey.toString() + u'=' + cleanValue);
        return;
    }
    const QString keyLine = TrimBlanks(OneLine(key)).toString() + u'=' + cleanValue;
    if (ref.Section >= 0) {
        // After the last line of the section that is not blank.
        qsizetype last = ref.Section;
        for (qsizetype i = ref.Section + 1; i < qsizetype(FLines.size()); ++i) {
            QStringView name;
            if (SectionName(FLines[size_t(i)].Text, name))
                break;
            if (!IsBlank(FLines[size_t(i)].Text))
                last = i;
        }
        InsertLine(last + 1, keyLine);
        return;
    }
    InsertLine(qsizetype(FLines.size()), u'[' + TrimBlanks(OneLine(section)).toString() + u']');
    InsertLine(qsizetype(FLines.size()), keyLine);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, qint32 value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
