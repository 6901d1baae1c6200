// File and number operations with the run-time error texts users know, the
// folder listing order, the two single-byte code pages, and atomic writes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace rav {

// A failed file operation or number conversion. The text is what the
// application's error box shows ("File not found", "Disk full", ...).
class RunError : public std::runtime_error {
public:
    explicit RunError(const QString& text);
    QString Text() const { return text_; }

private:
    QString text_;
};

// The run-time text for a system error number met while working on `path`.
QString ErrorText(int err, const QString& path);

// Decimal string to integer. Leading blanks and one sign are allowed; anything
// else raises "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

// Single-byte code pages.
enum class CodePage { Windows1250, Windows1252 };
QString DecodeBytes(const QByteArray& bytes, CodePage cp);
// A character the code page cannot hold is written as "?".
QByteArray EncodeText(const QString& text, CodePage cp);

// File names go to the system as bytes. A name read from a folder that is not
// valid UTF-8 keeps each stray byte b as the lone character U+DC00 + b (which
// valid UTF-8 never yields), so that the name opens, reads and deletes the very
// file it came from. PathBytes() undoes what PathFromBytes() did.
QString PathFromBytes(const QByteArray& bytes);
QByteArray PathBytes(const QString& path);
// A name as it is shown: every kept stray byte becomes U+FFFD.
QString DisplayName(const QString& name);

// The most a whole-file read takes. Larger files are read up to the cap, as if
// the file ended there: a game or settings file is a few hundred bytes, a
// language file of 1000 entries fits well in 4 MiB, and a wheel file of a
// million rows in 64 MiB.
inline constexpr qint64 kGameFileCap = 64 << 10;
inline constexpr qint64 kLanguageFileCap = 4 << 20;
inline constexpr qint64 kWholeFileCap = 64 << 20;

// Opens a regular file (or a link to one) for reading and returns its
// descriptor. Never blocks: a pipe, a device or a folder is refused with "File
// access denied" before a byte is read. Raises a RunError with the run-time text.
int OpenRegularFile(const QString& path);

// True when `path` is a regular file or a link to one.
bool IsRegularFile(const QString& path);
// The size of the file at `path`; -1 when there is none.
qint64 FileSize(const QString& path);
// Deletes the file at `path`; false when that fails.
bool RemoveFile(const QString& path);
// True when an entry of any kind (a dangling link too) stands at `path`.
bool EntryExists(const QString& path);
// Moves the file at `path` to the desktop's trash, from where the user can put
// it back. False, with the file left in place, when the user has no trash that
// can be made or the trash cannot take the name's bytes.
bool MoveToTrash(const QString& path);

// Reads a whole file, at most `maxBytes` of it. Raises a RunError with the
// run-time text on failure.
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes = kWholeFileCap);

// Splits file bytes into lines: CR LF or a bare LF ends a line, a CR not followed
// by LF is dropped, and byte 26 (Ctrl-Z) where a line would begin ends the file.
// A final line without a line end still counts; an empty file has no lines.
// With maxLines >= 0 splitting stops after that many lines.
QList<QByteArray> SplitTextLines(const QByteArray& bytes, qsizetype maxLines = -1);

// Reads a text file into lines (ReadWholeFile + SplitTextLines).
QList<QByteArray> ReadTextLines(
    const QString& path, qint64 maxBytes = kWholeFileCap, qsizetype maxLines = -1);

// Writes `lines` with CR LF after every line, the last one included. The file is
// written to a temporary file in the same folder and renamed over the old one
// only when complete, so a failed write leaves the previous file whole (see
// AtomicWriter). Raises a RunError with the run-time text on failure.
void WriteTextLinesAtomic(const QString& path, const QList<QByteArray>& lines);

// Same, for bytes that are already laid out.
void WriteFileAtomic(const QString& path, const QByteArray& bytes);

// A file written whole and put in place only by Commit(): the bytes go to a
// temporary file in the same folder, which Commit() renames over `path`. A
// writer destroyed without a Commit() removes its temporary file and leaves the
// previous file as it was. Every failure raises a RunError with the run-time text.
//
// An existing file that this user may not write is refused with "File access
// denied" before anything is created; its replacement keeps its permission
// bits. The temporary file has a short random name of its own (see
// IsTemporaryFileName), is created exclusively and never through a link, and
// the file and then its folder are flushed to disk when it is put in place.
class AtomicWriter {
public:
    explicit AtomicWriter(const QString& path);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    void Write(const char* data, std::size_t size);
    void Write(const QByteArray& bytes) { Write(bytes.constData(), static_cast<std::size_t>(bytes.size())); }
    void Commit();

private:
    void Flush();
    void Fail(int err);

    QString path_;
    QByteArray target_; // path_ as the system gets it
    QByteArray temp_;
    QByteArray folder_;
    QByteArray buffer_;
    int fd_ = -1;
    bool committed_ = false;
};

// True for the names of the temporary files the writer makes (and the ones
// earlier versions made).
bool IsTemporaryFileName(const QByteArray& name);

// A temporary file left by a write that never finished (a crash, a power cut)
// is removed when its folder is listed and it is older than this.
inline constexpr qint64 kStaleTemporarySeconds = 24 * 60 * 60;

// Removes the stale temporary files of `folder`.
void RemoveStaleTemporaryFiles(const QString& folder);

// The regular files (and links to regular files) in `folder` whose names end in
// `suffix` (compared without regard to case, as a Windows wildcard "*.ext"
// does), in the order a Windows file system lists them: by name,
// case-insensitively, ties by exact bytes. A missing folder gives an empty list.
// Names that are not UTF-8 are kept as PathFromBytes() gives them. Stale
// temporary files of the writer are removed on the way.
QStringList ListFolder(const QString& folder, const QString& suffix);

// The same listing with each name's case-folded form, by which it was sorted.
struct tListedName {
    QString Name;
    QString Folded;
};
QList<tListedName> ListFolderNames(const QString& folder, const QString& suffix);

// What tells a folder's listing apart from an earlier one: its identity and the
// times of its last change. Empty when the folder cannot be looked at, or its
// names changed so lately (within two seconds) that a further change could
// leave these times as they are.
QByteArray FolderStamp(const QString& folder);

// Creates `folder` (one level) unless it exists. Returns false on failure.
bool EnsureFolder(const QString& folder);

} // namespace rav
