#include "inifile.h"

#include "textcodec.h"
#include "textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The profile API hands out at most this many characters of a value.
constexpr qsizetype MaxValueLength = 2047;

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && (s[begin] == u' ' || s[begin] == u'\t'))
        ++begin;
    while (end > begin && (s[end - 1] == u' ' || s[end - 1] == u'\t'))
        --end;
    return s.sliced(begin, end - begin);
}

bool isBlank(const QString &line)
{
    return trimBlanks(line).isEmpty();
}

// "[name]"; a missing "]" takes the rest of the line as the name.
bool sectionName(const QString &line, QStringView &name)
{
    const QStringView t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    name = trimBlanks(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
    return true;
}

// "key=value"; a line without "=" holds no value and is kept as it is.
bool keyValue(const QString &line, QStringView &key, QStringView &value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = trimBlanks(QStringView(line).first(eq));
    value = trimBlanks(QStringView(line).sliced(eq + 1));
    return !key.isEmpty();
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would split it into two lines of the
// file, so such characters are written as spaces.
QString oneLine(const QString &text)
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
// Whole-file replacement

bool writeFileAtomic(const QString &fileName, const QByteArray &bytes, QString &error)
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

    // A file the user made read-only stays as it is, even where the folder
    // would let the rename replace it (and even for root).
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    if (exists && ((old.st_mode & 0222) == 0 || ::access(QFile::encodeName(target).constData(), W_OK) != 0)) {
        error = qt_error_string(EACCES);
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
    if (exists)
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

int removeLeftoverTemporaryFiles(const QString &fileName)
{
    // The names writeFileAtomic gives its temporary files: "." + name + six
    // characters of mkstemp.
    const QFileInfo info(fileName);
    QFileInfo target = info;
    if (info.isSymLink())
        target = QFileInfo(info.symLinkTarget());
    QDir dir = target.absoluteDir();
    const QString prefix = u'.' + target.fileName() + u'.';
    int removed = 0;
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.size() == prefix.size() + 6 && dir.remove(name))
            ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------------------
// IniFile

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

bool IniFile::load()
{
    m_error.clear();
    QFile file(m_fileName);
    if (!file.exists()) {
        fromBytes({});
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        fromBytes({});
        return false;
    }
    fromBytes(file.readAll());
    return true;
}

bool IniFile::save()
{
    const QByteArray bytes = toBytes();
    if (!writeFileAtomic(m_fileName, bytes, m_error))
        return false;
    fromBytes(bytes); // what is on disk now
    return true;
}

void IniFile::fromBytes(const QByteArray &bytes)
{
    m_lines.clear();
    m_encoding = detectFileEncoding(bytes);

    if (m_encoding == FileEncoding::Utf16LE || m_encoding == FileEncoding::Utf16BE) {
        // Lines are split on the text; the file is written as UTF-8 with a
        // mark on the next save, every line from its text.
        const QString text = decodeFile(bytes, m_encoding);
        qsizetype begin = 0;
        const qsizetype n = text.size();
        auto addText = [&](qsizetype end) {
            Line line;
            line.text = text.sliced(begin, end - begin);
            m_lines.push_back(std::move(line));
        };
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c != u'\r' && c != u'\n')
                continue;
            addText(i);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            begin = i + 1;
        }
        if (begin < n)
            addText(n);
        return;
    }

    const QByteArray data = bytes.sliced(byteOrderMarkSize(m_encoding));
    auto addLine = [&](qsizetype begin, qsizetype end) {
        Line line;
        line.raw = data.sliced(begin, end - begin);
        bool ok = false;
        line.text = m_encoding == FileEncoding::Cp932 ? decodeAnsi(line.raw, &ok) : decodeUtf8(line.raw, &ok);
        line.invalid = !ok;
        m_lines.push_back(std::move(line));
    };

    forEachLine(data, addLine);
}

FileEncoding IniFile::savedEncoding() const
{
    // A file stays in its encoding (UTF-16 turns UTF-8); a CP932 file turns
    // UTF-8 only when a new text cannot be held in CP932.
    const FileEncoding encoding = writableEncoding(m_encoding);
    if (encoding != FileEncoding::Cp932)
        return encoding;
    for (const Line &line : m_lines) {
        if (line.changed && !canEncodeAnsi(line.text))
            return FileEncoding::Utf8WithBom;
    }
    return encoding;
}

QByteArray IniFile::toBytes() const
{
    // When the encoding changes, every line is encoded again from the text
    // it was read as, so each reads the same as before; only lines whose
    // bytes did not decode stay as they were.
    const QByteArray out = bytesIn(savedEncoding());
    // CP932 bytes that happen to be valid UTF-8 would be read back as UTF-8.
    if (m_encoding == FileEncoding::Cp932 && detectFileEncoding(out) != FileEncoding::Cp932)
        return bytesIn(FileEncoding::Utf8WithBom);
    return out;
}

QByteArray IniFile::bytesIn(FileEncoding encoding) const
{
    QByteArray out = byteOrderMark(encoding);
    for (const Line &line : m_lines) {
        if (!line.changed && (encoding == m_encoding || line.invalid))
            out += line.raw; // as read, byte for byte
        else
            out += encodeText(line.text, encoding);
        out += "\r\n";
    }
    return out;
}

bool IniFile::isUnreadable(const QString &section, const QString &key) const
{
    const KeyRef ref = find(section, key);
    return ref.key >= 0 && m_lines[size_t(ref.key)].invalid;
}

IniFile::KeyRef IniFile::find(const QString &section, const QString &key) const
{
    // Only the first section of a name counts, and within it the first key.
    KeyRef ref;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const QString &text = m_lines[size_t(i)].text;
        QStringView name;
        if (sectionName(text, name)) {
            if (ref.section >= 0)
                break;
            if (sameName(name, section))
                ref.section = i;
            continue;
        }
        QStringView k;
        QStringView v;
        if (ref.section >= 0 && keyValue(text, k, v) && sameName(k, key)) {
            ref.key = i;
            break;
        }
    }
    return ref;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const KeyRef ref = find(section, key);
    if (ref.key < 0)
        return def;
    const Line &line = m_lines[size_t(ref.key)];
    if (line.invalid)
        return def; // bytes that are no text give no value
    QStringView k;
    QStringView value;
    keyValue(line.text, k, value);
    if (value.size() > MaxValueLength) {
        qsizetype len = MaxValueLength;
        if (value[len - 1].isHighSurrogate())
            --len;
        value = value.first(len);
    }
    return value.toString();
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 def) const
{
    // "0x..." is hexadecimal, as is "$..."; anything else that is not a
    // decimal integer gives the default.
    qint32 value = 0;
    return strToIntDef(readString(section, key, QString()), value) ? value : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return find(section, key).key >= 0;
}

void IniFile::setLine(qsizetype index, const QString &text)
{
    Line &line = m_lines[size_t(index)];
    line.text = text;
    line.raw.clear();
    line.changed = true;
    line.invalid = false;
}

void IniFile::insertLine(qsizetype index, const QString &text)
{
    Line line;
    line.text = text;
    line.changed = true;
    m_lines.insert(m_lines.begin() + index, std::move(line));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString cleanValue = oneLine(value);
    const KeyRef ref = find(section, key);
    if (ref.key >= 0) {
        const Line &line = m_lines[size_t(ref.key)];
        QStringView oldKey;
        QStringView oldValue;
        keyValue(line.text, oldKey, oldValue);
        if (!line.invalid && oldValue == cleanValue)
            return; // unchanged: the line stays as it was
        setLine(ref.key, oldKey.toString() + u'=' + cleanValue);
        return;
    }
    const QString keyLine = trimBlanks(oneLine(key)).toString() + u'=' + cleanValue;
    if (ref.section >= 0) {
        // After the last line of the section that is not blank.
        qsizetype last = ref.section;
        for (qsizetype i = ref.section + 1; i < qsizetype(m_lines.size()); ++i) {
            QStringView name;
            if (sectionName(m_lines[size_t(i)].text, name))
                break;
            if (!isBlank(m_lines[size_t(i)].text))
                last = i;
        }
        insertLine(last + 1, keyLine);
        return;
    }
    insertLine(qsizetype(m_lines.size()), u'[' + trimBlanks(oneLine(section)).toString() + u']');
    insertLine(qsizetype(m_lines.size()), keyLine);
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
