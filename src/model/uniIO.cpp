/*
 * Wraps the POSIX file calls the program uses behind Qt strings, and reports each failure as a
 * RunError whose text comes from ErrorText. Paths travel as QString but reach the system as their
 * exact bytes: PathFromBytes turns each byte that is not valid UTF-8 into the character 0xDC00
 * plus that byte, and PathBytes turns it back, so any listed name can be opened again. Reads go
 * through OpenRegularFile, which refuses anything but a regular file. Writes go through
 * AtomicWriter, which fills a temporary file in the target's folder and renames it over the target
 * on Commit. Folder listings remove old temporary files left by such writers and sort the
 * remaining names without regard to case.
 */
#include "uniIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rav {

// The base class gets the text's std::string conversion, and the QString is kept beside it.
RunError::RunError(const QString& text) : std::runtime_error(text.toStdString()), text_(text)
{
}

QString ErrorText(int err, const QString& path)
{
    switch (err) {
    case ENOENT:
        // A missing folder on the way reads as a bad name, a missing file as not found.
        if (!path.isEmpty() && !QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
            return QStringLiteral("Invalid filename");
        }
        return QStringLiteral("File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return QStringLiteral("Invalid filename");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("Disk full");
    default:
        // Any other error number is shown as the number itself.
        return QStringLiteral("I/O error %1").arg(err);
    }
}

// Accepts leading spaces only, then an optional sign, then one or more digits and nothing after
// them. Anything else throws RunError.
int StrToInt(const QString& text)
{
    int i = 0;
    const int len = static_cast<int>(text.size());
    while (i < len && text.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    bool negative = false;
    if (i < len && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    const int firstDigit = i;
    long long value = 0;
    for (; i < len; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            break;
        }
        value = value * 10 + (c.unicode() - '0');
        // Stopping once the value passes 2147483648 keeps long long from overflowing on a long run
        // of digits. The loop then leaves i short of len, so the check below throws.
        if (value > 2147483648LL) {
            break;
        }
    }
    // Trailing text, trailing spaces included, throws. So does a missing digit, as in "" or "-",
    // and so does any value outside int. "-2147483648" is the one value beyond 2147483647 that
    // passes.
    if (i != len || i == firstDigit || value > (negative ? 2147483648LL : 2147483647LL)) {
        throw RunError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    return static_cast<int>(negative ? -value : value);
}

namespace {

// The upper halves (0x80..0xFF) of the two code pages. Bytes a code page leaves
// undefined map to the control character of the same number.
constexpr char16_t kUpper1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0,
    0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1,
    0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
    0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2,
    0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED,
    0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8,
    0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr char16_t kUpper1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160,
    0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0,
    0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1,
    0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
    0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2,
    0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
    0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159,
    0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const char16_t* UpperTable(CodePage cp)
{
    return cp == CodePage::Windows1250 ? kUpper1250 : kUpper1252;
}

} // namespace

// Each byte gives one character. Bytes below 0x80 keep their number, and the rest are read at
// index byte - 0x80 of the code page's table, so the result has exactly as many characters as the
// input has bytes.
QString DecodeBytes(const QByteArray& bytes, CodePage cp)
{
    const char16_t* upper = UpperTable(cp);
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = b < 0x80 ? QChar(static_cast<char16_t>(b)) : QChar(upper[b - 0x80]);
    }
    return out;
}

QByteArray EncodeText(const QString& text, CodePage cp)
{
    const char16_t* upper = UpperTable(cp);
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(static_cast<char>(u));
            continue;
        }
        // A character at 0x80 or above is found by a linear search of the table. The byte written
        // is 0x80 plus the index of the first match, and a character that is not in the table
        // becomes '?'.
        const char16_t* hit = std::find(upper, upper + 128, u);
        out.append(hit == upper + 128 ? '?' : static_cast<char>(0x80 + (hit - upper)));
    }
    return out;
}

namespace {

// The length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
int Utf8SequenceAt(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    // The lead byte decides the length and the allowed range of the second byte, and every later
    // byte must lie in 0x80..0xBF. The lead bytes C0, C1 and F5..FF, a lone continuation byte, and
    // a sequence cut off at the end all give 0.
    const unsigned char b = at(i);
    if (b < 0x80) {
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (b == 0xED) {
            high = 0x9F; // no surrogates
        }
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) {
            low = 0x90;
        } else if (b == 0xF4) {
            high = 0x8F; // nothing beyond U+10FFFF
        }
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = at(i + k);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

constexpr char16_t kStrayByteBase = 0xDC00;

// A character counts as a stray byte only in 0xDC80..0xDCFF, and only when it does not follow a
// high surrogate, where it would be the second half of a real character.
bool IsStrayByte(QChar c, QChar before)
{
    return c.unicode() >= kStrayByteBase + 0x80 && c.unicode() <= kStrayByteBase + 0xFF
        && !before.isHighSurrogate();
}

} // namespace

QString PathFromBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype run = 0; // start of the valid run not yet appended
    qsizetype i = 0;
    // Valid sequences are only stepped over, and each run is decoded in one call when a bad byte
    // or the end is reached. Example: the bytes 'a', 0xFF, 'b' give "a", the character 0xDCFF,
    // then "b".
    while (i < bytes.size()) {
        const int length = Utf8SequenceAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        out.append(QString::fromUtf8(bytes.constData() + run, i - run));
        out.append(QChar(static_cast<char16_t>(kStrayByteBase + static_cast<unsigned char>(bytes[i]))));
        run = ++i;
    }
    out.append(QString::fromUtf8(bytes.constData() + run, i - run));
    return out;
}

// The inverse of PathFromBytes: each run between stray bytes is encoded as UTF-8, and each stray
// byte is written back as the byte it stands for, so 0xDCFF becomes 0xFF again.
QByteArray PathBytes(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar before = i > 0 ? path.at(i - 1) : QChar();
        if (IsStrayByte(path.at(i), before)) {
            out.append(QStringView(path).mid(run, i - run).toUtf8());
            out.append(static_cast<char>(path.at(i).unicode() - kStrayByteBase));
            run = i + 1;
        }
    }
    out.append(QStringView(path).mid(run).toUtf8());
    return out;
}

QString DisplayName(const QString& name)
{
    // Each stray-byte character is replaced by U+FFFD for showing. The neighbour test reads the
    // unchanged name.
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (IsStrayByte(out.at(i), i > 0 ? name.at(i - 1) : QChar())) {
            out[i] = QChar::ReplacementCharacter;
        }
    }
    return out;
}

bool IsRegularFile(const QString& path)
{
    struct stat st{};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(PathBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

qint64 FileSize(const QString& path)
{
    struct stat st{};
    if (::stat(PathBytes(path).constData(), &st) != 0) {
        // -1 when the entry cannot be stat'ed.
        return -1;
    }
    return static_cast<qint64>(st.st_size);
}

bool RemoveFile(const QString& path)
{
    return ::unlink(PathBytes(path).constData()) == 0;
}

bool EntryExists(const QString& path)
{
    struct stat st{};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(PathBytes(path).constData(), &st) == 0;
}

// Returns false, leaving the file where it is, when its name is not plain text or the trash
// folders cannot be made.
bool MoveToTrash(const QString& path)
{
    // Qt's trash takes names as text: a name whose bytes are not text cannot go.
    if (QFile::encodeName(path) != PathBytes(path)) {
        return false;
    }
    // The user's trash folder must exist or be made: without it, the file could
    // be moved to a place the user never looks.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/");
    QDir dir;
    if (!QDir::isAbsolutePath(trash) || !dir.mkpath(trash + QStringLiteral("files"))
        || !dir.mkpath(trash + QStringLiteral("info"))) {
        return false;
    }
    return QFile::moveToTrash(path);
}

// Returns a blocking descriptor that the caller must close, and throws RunError on every failure.
int OpenRegularFile(const QString& path)
{
    const QByteArray name = PathBytes(path);
    struct stat st{};
    // Looked at before it is opened: opening some devices already acts on them.
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        throw RunError(ErrorText(EACCES, path));
    }
    errno = 0;
    // Non-blocking: a pipe put in the file's place meanwhile cannot hold the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw RunError(ErrorText(errno, path));
    }
    // The check is made again on the descriptor, since the name may have been replaced by
    // something else between the stat and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RunError(ErrorText(EACCES, path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QByteArray ReadWholeFile(const QString& path, qint64 maxBytes)
{
    const int fd = OpenRegularFile(path);
    QByteArray data;
    constexpr qint64 kBlock = 65536;
    for (;;) {
        // Reads at most maxBytes, in blocks of up to 64 KiB, and a longer file is cut at maxBytes.
        // Example: maxBytes 100000 reads 65536, then 34464, then stops when want reaches 0.
        const qint64 want = std::min(kBlock, maxBytes - data.size());
        if (want <= 0) {
            break;
        }
        const qsizetype had = data.size();
        // The buffer grows by the amount asked for and is cut back to what read returned, so data
        // holds only bytes actually read.
        data.resize(had + want);
        const ssize_t got = ::read(fd, data.data() + had, static_cast<std::size_t>(want));
        // An interrupted read is tried again.
        if (got < 0 && errno == EINTR) {
            data.resize(had);
            continue;
        }
        if (got < 0) {
            const int err = errno;
            ::close(fd);
            throw RunError(ErrorText(err, path));
        }
        data.resize(had + got);
        if (got == 0) {
            break;
        }
    }
    ::close(fd);
    return data;
}

// LF and CR LF end a line, and a Ctrl+Z byte at the start of a line ends the text. Example:
// "a\r\nb" gives "a" and "b", "a\n" gives only "a", and "a\rb\n" gives "ab". A negative maxLines
// sets no limit.
QList<QByteArray> SplitTextLines(const QByteArray& bytes, qsizetype maxLines)
{
    QList<QByteArray> lines;
    QByteArray current;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    bool atLineStart = true;
    const auto full = [&] { return maxLines >= 0 && lines.size() >= maxLines; };
    while (i < n && !full()) {
        const char c = bytes[i];
        if (atLineStart && c == '\x1a') {
            return lines;
        }
        atLineStart = false;
        if (c == '\n') {
            lines.append(current);
            current.clear();
            atLineStart = true;
        } else if (c == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n') {
                lines.append(current);
                current.clear();
                atLineStart = true;
                ++i;
            }
            // A CR not followed by LF is dropped.
        } else {
            current.append(c);
        }
        ++i;
    }
    // A last line without an ending is kept, unless the limit has already been reached.
    if (!atLineStart && !full()) {
        lines.append(current);
    }
    return lines;
}

QList<QByteArray> ReadTextLines(const QString& path, qint64 maxBytes, qsizetype maxLines)
{
    return SplitTextLines(ReadWholeFile(path, maxBytes), maxLines);
}

namespace {

constexpr char kTempPrefix[] = ".ravolin-";
constexpr char kTempSuffix[] = ".tmp";
constexpr int kTempRandomChars = 8;

// Builds kTempPrefix, then eight characters from 0-9 and a-z drawn with the system generator, then
// kTempSuffix.
QByteArray TemporaryName()
{
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray name(kTempPrefix);
    for (int i = 0; i < kTempRandomChars; ++i) {
        name.append(kChars[QRandomGenerator::system()->bounded(36)]);
    }
    return name + kTempSuffix;
}

// Loops over partial writes and retries interrupted ones. On false, errno still holds the failing
// write's error.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Small writes gather in a buffer of this size; large ones go straight through.
constexpr qsizetype kWriteBuffer = 1 << 20;

} // namespace

bool IsTemporaryFileName(const QByteArray& name)
{
    const qsizetype prefix = static_cast<qsizetype>(std::strlen(kTempPrefix));
    // The current scheme has exactly 9 + 8 + 4 = 21 bytes, and its eight middle bytes must be
    // lowercase letters or digits.
    if (name.size() == prefix + kTempRandomChars + 4 && name.startsWith(kTempPrefix)
        && name.endsWith(kTempSuffix)) {
        for (qsizetype i = prefix; i < prefix + kTempRandomChars; ++i) {
            const char c = name[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
                return false;
            }
        }
        return true;
    }
    // The earlier scheme: "." + the file's name + ".<process id>-<counter>.tmp".
    if (!name.startsWith('.') || !name.endsWith(kTempSuffix)) {
        return false;
    }
    // Example: ".games.def.4711-2.tmp" has the stem ".games.def.4711-2". The dash comes before "2"
    // and the dot before "4711", both parts are digits, and ".games.def" ends in ".def", so it
    // matches. The test dot <= 1 rejects a name with nothing before that dot.
    const QByteArray stem = name.left(name.size() - 4);
    const qsizetype dash = stem.lastIndexOf('-');
    const qsizetype dot = stem.lastIndexOf('.', dash);
    if (dash < 0 || dot <= 1 || dash == dot + 1 || dash == stem.size() - 1) {
        return false;
    }
    for (qsizetype i = dot + 1; i < stem.size(); ++i) {
        if (i != dash && (stem[i] < '0' || stem[i] > '9')) {
            return false;
        }
    }
    const QByteArray file = stem.left(dot).toLower();
    // Only temporary files of .txt, .def and .ini files are recognised, in any case.
    return file.endsWith(".txt") || file.endsWith(".def") || file.endsWith(".ini");
}

AtomicWriter::AtomicWriter(const QString& path)
    : path_(path)
    , target_(PathBytes(path))
{
    const qsizetype slash = target_.lastIndexOf('/');
    // The folder is "." for a bare name and "/" for a file in the root. The prefix keeps the
    // slash, so the temporary file is made in the target's own folder and the rename never crosses
    // file systems.
    folder_ = slash < 0 ? QByteArray(".") : target_.left(std::max<qsizetype>(slash, 1));
    const QByteArray prefix = slash < 0 ? QByteArray() : target_.left(slash + 1);

    struct stat st{};
    bool exists = false;
    // A missing target is fine. Any other stat failure ends the write before anything is created.
    if (::stat(target_.constData(), &st) == 0) {
        exists = true;
        if (S_ISDIR(st.st_mode)) {
            throw RunError(ErrorText(EISDIR, path_));
        }
        // Renaming over a file needs only the folder's permission: the file's
        // own must be asked for, or a write-protected file would be replaced.
        if (::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0) {
            throw RunError(ErrorText(errno, path_));
        }
    } else if (errno != ENOENT) {
        throw RunError(ErrorText(errno, path_));
    }

    // O_EXCL with O_NOFOLLOW never opens an existing name or a link. Only a name clash is retried,
    // up to 100 times, and any other error stops the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = prefix + TemporaryName();
        errno = 0;
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
            0666);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();
        throw RunError(ErrorText(err, path_));
    }
    // The replacement keeps the old file's permission bits. Fail cleans up by itself here, which
    // matters because a constructor that throws never runs the destructor.
    if (exists && ::fchmod(fd_, st.st_mode & 07777) != 0) {
        Fail(errno);
    }
    buffer_.reserve(kWriteBuffer);
}

// A writer dropped without Commit removes its temporary file and leaves the target as it was.
AtomicWriter::~AtomicWriter()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !temp_.isEmpty()) {
        ::unlink(temp_.constData());
    }
}

// Always throws, after closing and removing the temporary file.
void AtomicWriter::Fail(int err)
{
    // The temporary file goes at once: a caller that keeps the writer alive
    // after the error leaves nothing behind either.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    throw RunError(ErrorText(err, path_));
}

void AtomicWriter::Flush()
{
    if (!buffer_.isEmpty()) {
        if (!WriteAll(fd_, buffer_.constData(), static_cast<std::size_t>(buffer_.size()))) {
            Fail(errno);
        }
        buffer_.clear();
    }
}

// Bytes keep their order, because the buffer is flushed before any data that does not fit.
// Example: with 900 KiB buffered, a 200 KiB write flushes the 900 KiB and buffers the 200 KiB,
// while a 3 MiB write flushes and then goes straight to the file.
void AtomicWriter::Write(const char* data, std::size_t size)
{
    // After Commit or a failure fd_ is -1, so any further Write throws.
    if (fd_ < 0) {
        throw RunError(ErrorText(EBADF, path_));
    }
    if (buffer_.size() + static_cast<qsizetype>(size) <= kWriteBuffer) {
        buffer_.append(data, static_cast<qsizetype>(size));
        return;
    }
    Flush();
    if (static_cast<qsizetype>(size) < kWriteBuffer) {
        buffer_.append(data, static_cast<qsizetype>(size));
    } else if (!WriteAll(fd_, data, size)) {
        Fail(errno);
    }
}

void AtomicWriter::Commit()
{
    if (fd_ < 0) {
        throw RunError(ErrorText(EBADF, path_));
    }
    Flush();
    // The data reaches the disk before the rename, so the target's name never points at content
    // not yet written.
    if (::fsync(fd_) != 0) {
        Fail(errno);
    }
    const int fd = fd_;
    // fd_ is cleared before close so that neither Fail nor the destructor closes the descriptor a
    // second time.
    fd_ = -1;
    if (::close(fd) != 0) {
        Fail(errno);
    }
    // rename replaces the target in one step: a reader sees either the old file or the new one,
    // never a part.
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        Fail(errno);
    }
    // Set before the folder sync, since the temporary name no longer exists. A failing folder sync
    // is ignored.
    committed_ = true;
    // The new name is on disk only once the folder is.
    const int dir = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// If any step throws, the destructor of f removes the temporary file.
void WriteFileAtomic(const QString& path, const QByteArray& bytes)
{
    AtomicWriter f(path);
    f.Write(bytes);
    f.Commit();
}

// Every line, the last one included, ends in CR LF. An empty list writes an empty file.
void WriteTextLinesAtomic(const QString& path, const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes.append(line);
        bytes.append("\r\n", 2);
    }
    WriteFileAtomic(path, bytes);
}

namespace {

// One name of a folder, with what the listing needs to know of it.
struct tFolderName {
    QByteArray Bytes;
    QString Name;
    QString Folded; // compared in place of the name without regard to case
};

// Case is ignored for ASCII letters, and the name must have something before the suffix: ".def"
// alone does not match ".def".
bool SuffixMatches(const char* name, std::size_t length, const QByteArray& suffix)
{
    const auto n = static_cast<std::size_t>(suffix.size());
    return length > n && strncasecmp(name + length - n, suffix.constData(), n) == 0;
}

// Removes only a regular file, without following links, whose modification time is more than
// kStaleTemporarySeconds old. A newer one may belong to a write still going on.
void RemoveIfStale(int dir, const char* name)
{
    struct stat st{};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
        && std::time(nullptr) - st.st_mtime > kStaleTemporarySeconds) {
        ::unlinkat(dir, name, 0);
    }
}

// Reads the folder's names; calls keep(name, length, dir, dirent) for each.
template <class F> bool ReadFolder(const QString& folder, F&& keep)
{
    // Returns false when the folder cannot be opened. Neither . nor .. nor any temporary name
    // reaches the callback, and old temporary files are removed along the way. dir lets the
    // callback look up names relative to the open folder.
    DIR* d = ::opendir(PathBytes(folder).constData());
    if (d == nullptr) {
        return false;
    }
    const int dir = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        const std::size_t length = std::strlen(name);
        if (IsTemporaryFileName(QByteArray::fromRawData(name, static_cast<qsizetype>(length)))) {
            RemoveIfStale(dir, name);
            continue;
        }
        keep(name, length, dir, e);
    }
    ::closedir(d);
    return true;
}

} // namespace

void RemoveStaleTemporaryFiles(const QString& folder)
{
    // The callback keeps nothing, so only the removal of stale temporary files takes effect.
    ReadFolder(folder, [](const char*, std::size_t, int, const dirent*) {});
}

QList<tListedName> ListFolderNames(const QString& folder, const QString& suffix)
{
    // An unreadable folder yields an empty list.
    const QByteArray wanted = suffix.toUtf8();
    std::vector<tFolderName> found;
    ReadFolder(folder, [&](const char* name, std::size_t length, int dir, const dirent* e) {
        if (!SuffixMatches(name, length, wanted)) {
            return;
        }
        // Regular files only: a pipe or a device would hold the reader for good.
        bool regular = e->d_type == DT_REG;
        // d_type is not filled by every file system, and a link needs its target looked at.
        // fstatat with flags 0 follows the link.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st{};
            regular = ::fstatat(dir, name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) {
            QByteArray bytes(name, static_cast<qsizetype>(length));
            QString name = PathFromBytes(bytes);
            QString folded = name.toCaseFolded();
            found.push_back({ bytes, std::move(name), std::move(folded) });
        }
    });
    // Each name folded once: a folder of 100,000 names sorts in a blink.
    std::sort(found.begin(), found.end(), [](const tFolderName& a, const tFolderName& b) {
        // Names that are equal once case-folded are ordered by their bytes, so the order is the
        // same on every run.
        const int c = QString::compare(a.Folded, b.Folded, Qt::CaseSensitive);
        if (c != 0) {
            return c < 0;
        }
        return a.Bytes < b.Bytes;
    });
    QList<tListedName> names;
    names.reserve(static_cast<qsizetype>(found.size()));
    for (tFolderName& f : found) {
        names.append({ std::move(f.Name), std::move(f.Folded) });
    }
    return names;
}

QStringList ListFolder(const QString& folder, const QString& suffix)
{
    QStringList names;
    // Only the names, in the same order.
    for (tListedName& n : ListFolderNames(folder, suffix)) {
        names.append(std::move(n.Name));
    }
    return names;
}

QByteArray FolderStamp(const QString& folder)
{
    struct stat st{};
    // The stamp is the raw bytes of the device, inode, modification time and change time. It is
    // empty when the path is not a folder.
    if (::stat(PathBytes(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return {};
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Every change of the folder's names sets its modification time.
    if (now.tv_sec - st.st_mtim.tv_sec < 2) {
        return {};
    }
    const qint64 fields[] = { static_cast<qint64>(st.st_dev), static_cast<qint64>(st.st_ino),
        static_cast<qint64>(st.st_mtim.tv_sec), static_cast<qint64>(st.st_mtim.tv_nsec),
        static_cast<qint64>(st.st_ctim.tv_sec), static_cast<qint64>(st.st_ctim.tv_nsec) };
    return QByteArray(reinterpret_cast<const char*>(fields), sizeof fields);
}

// Makes only the last folder of the path, not missing parents, and the process umask trims the
// mode 0777. A file of that name makes it return false.
bool EnsureFolder(const QString& folder)
{
    struct stat st{};
    const QByteArray name = PathBytes(folder);
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return true;
    }
    return ::mkdir(name.constData(), 0777) == 0;
}

} // namespace rav
