/*
 * Reads ticket files line by line to answer two questions: which lines make up a page of the
 * tickets browser, and how many outcomes each line shares with a result. LineReader keeps its own
 * growing block buffer and cuts lines longer than its limit. The rest of a cut line comes out
 * through NextPiece or is dropped by the next Next, and LineOffset with Seek lets a caller return
 * to a line. The page reads rescan the file from the top and find their place by a tLineKey (shown
 * bytes, whole length, FNV-1a hash) rather than by line number. Hit counting compares every second
 * character after a line's last colon with the result, with an SSE2 path for lines of up to 64
 * bytes.
 */
#include "uniTicketReader.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rav {

namespace {

// fseeko takes an off_t, so where off_t is 64 bits, offsets beyond the range of a long still reach
// the file.
bool SeekFile(std::FILE* f, std::int64_t offset)
{
    return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// Returns the last ':' among the size bytes at data, or null; memrchr and the backward loop give
// the same answer.
const char* LastColon(const char* data, std::size_t size)
{
#ifdef __GLIBC__
    return static_cast<const char*>(memrchr(data, ':', size));
#else
    for (std::size_t i = size; i-- > 0;) {
        if (data[i] == ':') {
            return data + i;
        }
    }
    return nullptr;
#endif
}

// How often a long read reports its progress, in lines.
constexpr std::int64_t kProgressLines = 1 << 20;

} // namespace

// The capacity is at least 16 bytes. The vector keeps kReadSlack bytes beyond it, so reads past
// the end of a line at the buffer's end stay inside the vector.
LineReader::LineReader(const QString& path, std::size_t blockSize)
    : path_(path)
    , capacity_(std::max<std::size_t>(blockSize, 16))
{
    buffer_.resize(capacity_ + kReadSlack);
    const int fd = OpenRegularFile(path);
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) {
        // errno is saved before close can change it; the descriptor is closed here because no FILE
        // owns it yet.
        const int err = errno;
        ::close(fd);
        throw RunError(ErrorText(err, path));
    }
    // The reader does its own buffering in large blocks.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

LineReader::~LineReader()
{
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// Moves the unread bytes to the front and adds the consumed count to bufferOffset_, so
// bufferOffset_ + pos_ stays the file offset of the next unread byte. Returns whether any unread
// byte is left.
bool LineReader::Fill()
{
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        bufferOffset_ += static_cast<std::int64_t>(pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    if (eof_) {
        return end_ > 0;
    }
    // A full buffer means one line's bytes fill it without a line end; doubling lets the next read
    // append, so Next can still look limit_ + 2 bytes ahead.
    if (end_ == capacity_) {
        capacity_ *= 2;
        buffer_.resize(capacity_ + kReadSlack);
    }
    const std::size_t want = capacity_ - end_;
    errno = 0;
    const std::size_t got = std::fread(buffer_.data() + end_, 1, want, file_);
    // A short read is the end of the file unless ferror reports an error; errno was cleared first,
    // so the text is this read's.
    if (got < want) {
        if (std::ferror(file_) != 0) {
            throw RunError(ErrorText(errno, path_));
        }
        eof_ = true;
    }
    end_ += got;
    return end_ > 0;
}

// Returns false at the end of the file or at a 0x1A byte that starts a line, and keeps returning
// false until Seek. The view points into the buffer or into scratch_ and holds only until the next
// call.
bool LineReader::Next(std::string_view& line)
{
    if (ended_) {
        return false;
    }
    SkipRest();
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            ended_ = true;
            return false;
        }
        char* const data = buffer_.data();
        if (data[pos_] == '\x1a') {
            ended_ = true;
            return false;
        }
        const std::size_t begin = pos_;
        const char* start = data + begin;
        const std::size_t avail = end_ - begin;
        // A line of limit_ bytes may still be followed by the CR of its CR LF.
        const void* nl = std::memchr(start, '\n', std::min(avail, limit_ + 2));
        // With limit_ 4, "abcd\r\n" is whole (content 4), while "abcde\n" yields "abcd" with rest_
        // set, leaving "e" for NextPiece or SkipRest.
        std::size_t length;
        if (nl != nullptr) {
            length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            const std::size_t content = length > 0 && start[length - 1] == '\r' ? length - 1 : length;
            if (content > limit_) {
                length = limit_;
                pos_ += length;
                rest_ = true;
            } else {
                pos_ += length + 1;
            }
        } else if (avail > limit_ + 1) {
            // A line longer than the limit: its beginning now, the rest in pieces.
            length = limit_;
            pos_ += length;
            rest_ = true;
        } else if (!eof_) {
            // The line may still fit, so more is read and the search restarts; Fill can move the
            // bytes, which is why data is taken again.
            Fill();
            continue;
        } else {
            // The last line of the file has no line end.
            length = std::min(avail, limit_);
            pos_ += length;
            rest_ = length < avail;
        }
        // The file offset of the line's first byte, which the page reads store and later pass to
        // Seek.
        lineOffset_ = bufferOffset_ + static_cast<std::int64_t>(begin);
        std::string_view raw(start, length);
        if (!raw.empty() && raw.back() == '\r' && !rest_) {
            raw.remove_suffix(1);
        }
        if (std::memchr(raw.data(), '\r', raw.size()) == nullptr) {
            line = raw;
        } else {
            // A CR not followed by LF is dropped.
            scratch_.resize(raw.size() + kReadSlack);
            std::size_t kept = 0;
            for (char c : raw) {
                if (c != '\r') {
                    scratch_[kept++] = c;
                }
            }
            line = std::string_view(scratch_.data(), kept);
        }
        return true;
    }
}

// Hands out the rest of a cut line one buffered stretch at a time, the last stretch ending before
// its LF. Returns false once no rest is left; each piece holds only until the next call.
bool LineReader::NextPiece(std::string_view& piece)
{
    if (!rest_) {
        return false;
    }
    if (pos_ == end_ && !Fill()) {
        rest_ = false;
        return false;
    }
    char* const data = buffer_.data();
    const char* start = data + pos_;
    const std::size_t avail = end_ - pos_;
    const void* nl = std::memchr(start, '\n', avail);
    std::size_t length = avail;
    if (nl != nullptr) {
        length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
        pos_ += length + 1;
        rest_ = false;
    } else {
        pos_ = end_;
    }
    // Every CR goes: one not followed by LF is dropped, the one of CR LF ends the line.
    if (std::memchr(start, '\r', length) == nullptr) {
        piece = std::string_view(start, length);
    } else {
        scratch_.resize(length + kReadSlack);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (start[i] != '\r') {
                scratch_[kept++] = start[i];
            }
        }
        piece = std::string_view(scratch_.data(), kept);
    }
    return true;
}

// Discards the rest of a cut line up to and including its LF, so Next always starts at the first
// byte of a line.
void LineReader::SkipRest()
{
    while (rest_) {
        if (pos_ == end_ && !Fill()) {
            rest_ = false;
            return;
        }
        const void* nl = std::memchr(buffer_.data() + pos_, '\n', end_ - pos_);
        if (nl == nullptr) {
            pos_ = end_;
        } else {
            pos_ = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data()) + 1;
            rest_ = false;
        }
    }
}

// An offset inside the buffered bytes, their end included, only moves pos_. Any other offset seeks
// the file and empties the buffer; either way a reader that had ended returns lines again.
void LineReader::Seek(std::int64_t offset)
{
    ended_ = false;
    rest_ = false;
    if (offset >= bufferOffset_ && offset <= bufferOffset_ + static_cast<std::int64_t>(end_)) {
        pos_ = static_cast<std::size_t>(offset - bufferOffset_);
        return;
    }
    errno = 0;
    if (!SeekFile(file_, offset)) {
        throw RunError(ErrorText(errno, path_));
    }
    pos_ = 0;
    end_ = 0;
    bufferOffset_ = offset;
    eof_ = false;
}

std::int64_t CountTicketLines(const QString& path)
{
    LineReader reader(path);
    std::int64_t n = 0;
    reader.ForEachLine([&n](std::string_view) { ++n; });
    return n;
}

namespace {

QByteArray ToBytes(std::string_view line)
{
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
}

// FNV-1a, continued over the pieces of a line.
std::uint64_t HashMore(std::uint64_t h, std::string_view bytes)
{
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}
constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;

// The key of the whole line whose beginning the reader returned last: its
// beginning as read, its length and hash (reading the rest of a cut line).
tLineKey WholeKey(LineReader& reader, std::string_view line)
{
    // Reading the pieces leaves the reader at the end of the line; Length and Hash cover the line
    // without its dropped CRs.
    tLineKey key;
    key.Shown = ToBytes(line);
    key.Cut = reader.Cut();
    key.Length = static_cast<std::int64_t>(line.size());
    key.Hash = HashMore(kHashStart, line);
    std::string_view piece;
    while (reader.NextPiece(piece)) {
        key.Length += static_cast<std::int64_t>(piece.size());
        key.Hash = HashMore(key.Hash, piece);
    }
    return key;
}

// Whether the line the reader returned last can be the line of `key`, from its
// beginning alone; for a key shown whole this is the answer.
bool MayMatch(const LineReader& reader, std::string_view line, const tLineKey& key)
{
    const std::string_view shown(key.Shown.constData(), static_cast<std::size_t>(key.Shown.size()));
    if (!key.Cut) {
        return !reader.Cut() && line == shown;
    }
    return line.size() >= shown.size() && line.substr(0, shown.size()) == shown;
}

// whole comes from WholeKey. A key shown whole is compared byte for byte; a cut key is compared by
// length, hash and shown beginning.
bool Matches(const tLineKey& whole, const tLineKey& key)
{
    if (!key.Cut) {
        return !whole.Cut && whole.Shown == key.Shown;
    }
    return whole.Length == key.Length && whole.Hash == key.Hash
        && whole.Shown.startsWith(key.Shown);
}

// Collects the lines of a page within the page's budget.
class PageBuilder {
public:
    explicit PageBuilder(TicketPage& page)
        : page_(page)
    {
    }

    void Clear()
    {
        page_.Lines.clear();
        used_ = 0;
    }

    // left is the unspent budget, clamped between kBudgetLineBytes and kShownLineBytes. Early
    // lines show up to kShownLineBytes, and once the budget is spent each line still shows
    // kBudgetLineBytes. std::clamp needs the first bound no larger than the second.
    void Add(const tLineKey& whole)
    {
        const std::size_t left = used_ < kPageBudgetBytes ? kPageBudgetBytes - used_ : 0;
        const qsizetype limit
            = static_cast<qsizetype>(std::clamp(left, kBudgetLineBytes, kShownLineBytes));
        tLineKey key = whole;
        // A shortened key keeps the whole line's Length and Hash, so a later Matches can still
        // recognise the full line from the page's FirstKey or LastKey.
        if (key.Shown.size() > limit) {
            key.Shown.truncate(limit);
            key.Cut = true;
        }
        used_ += static_cast<std::size_t>(key.Shown.size());
        page_.Lines.append(key.Cut ? key.Shown + kCutMark : key.Shown);
        if (page_.Lines.size() == 1) {
            page_.FirstKey = key;
        }
        page_.LastKey = std::move(key);
    }

private:
    TicketPage& page_;
    std::size_t used_ = 0;
};

// A reader for the pages: lines whole up to kShownLineBytes.
struct PageReader : LineReader {
    explicit PageReader(const QString& path)
        : LineReader(path)
    {
        SetLineLimit(kShownLineBytes);
    }
};

} // namespace

tLineKey WholeLineKey(const QByteArray& line)
{
    tLineKey key;
    key.Shown = line;
    key.Length = line.size();
    key.Hash = HashMore(kHashStart, std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    return key;
}

// kFirstPageLines counts the two header lines; More is set only when a further line follows a full
// page.
TicketPage ReadFirstPage(const QString& path)
{
    TicketPage page;
    PageBuilder builder(page);
    PageReader reader(path);
    std::string_view line;
    while (page.Lines.size() < kFirstPageLines && reader.Next(line)) {
        builder.Add(WholeKey(reader, line));
    }
    page.More = page.Lines.size() == kFirstPageLines && reader.Next(line);
    page.FirstLine = page.Lines.isEmpty() ? 0 : 1;
    return page;
}

TicketPage ReadNextPage(const QString& path, const QByteArray& last)
{
    return ReadNextPage(path, WholeLineKey(last));
}

// Reads the whole file, and every match clears the page, so the page follows the last line
// matching last. With no match the page stays empty and FirstLine is 0.
TicketPage ReadNextPage(const QString& path, const tLineKey& last)
{
    TicketPage page;
    PageBuilder builder(page);
    PageReader reader(path);
    std::int64_t number = 0;
    std::int64_t after = 0;
    bool found = false;
    reader.ForEachLine([&](std::string_view line) {
        ++number;
        // A whole key is built only when a cut key must be confirmed or a line goes on the page;
        // otherwise the next Next skips the rest of a cut line.
        const bool keep = found && page.Lines.size() < kPageLines;
        const bool may = MayMatch(reader, line, last);
        bool match = may && !last.Cut;
        if ((may && last.Cut) || (keep && !match)) {
            const tLineKey whole = WholeKey(reader, line);
            match = may && Matches(whole, last);
            if (!match) {
                if (found) {
                    ++after;
                }
                if (keep) {
                    builder.Add(whole);
                }
                return;
            }
        }
        if (match) {
            // The page starts afresh after every line equal to the last one shown.
            found = true;
            builder.Clear();
            page.FirstLine = number + 1;
            after = 0;
        } else if (found) {
            ++after;
        }
    });
    page.More = after > kPageLines;
    if (page.Lines.isEmpty()) {
        page.FirstLine = 0;
    }
    return page;
}

TicketPage ReadLastPage(const QString& path)
{
    TicketPage page;
    PageBuilder builder(page);
    PageReader reader(path);
    // Line n's offset goes to slot (n - 1) % kPageLines. With 25000 lines, first is 15001, whose
    // offset is still in slot 5000, and the second pass reads from there to the end.
    std::vector<std::int64_t> starts(kPageLines);
    std::int64_t count = 0;
    reader.ForEachLine([&](std::string_view) {
        starts[static_cast<std::size_t>(count % kPageLines)] = reader.LineOffset();
        ++count;
    });
    if (count == 0) {
        return page;
    }
    const std::int64_t first = count > kPageLines ? count - kPageLines + 1 : 1;
    reader.Seek(starts[static_cast<std::size_t>((first - 1) % kPageLines)]);
    std::string_view line;
    while (reader.Next(line)) {
        builder.Add(WholeKey(reader, line));
    }
    page.FirstLine = first;
    return page;
}

TicketPage ReadPreviousPage(const QString& path, const QByteArray& first)
{
    return ReadPreviousPage(path, WholeLineKey(first));
}

TicketPage ReadPreviousPage(const QString& path, const tLineKey& first)
{
    TicketPage page;
    PageBuilder builder(page);
    PageReader reader(path);
    // The starts of the last 10001 lines read: when line P matches, the start
    // of line P - 10000 is still at hand.
    const std::int64_t ring = kPageLines + 1;
    std::vector<std::int64_t> starts(static_cast<std::size_t>(ring));
    std::int64_t number = 0;
    std::int64_t match = 0;
    std::int64_t startLine = 0;
    std::int64_t startOffset = 0;
    reader.ForEachLine([&](std::string_view line) {
        ++number;
        starts[static_cast<std::size_t>((number - 1) % ring)] = reader.LineOffset();
        if (MayMatch(reader, line, first)
            && (!first.Cut || Matches(WholeKey(reader, line), first))) {
            match = number;
            startLine = std::max<std::int64_t>(1, match - kPageLines);
            startOffset = starts[static_cast<std::size_t>((startLine - 1) % ring)];
        }
    });
    page.More = true;
    if (match <= 1) {
        return page;
    }
    reader.Seek(startOffset);
    std::string_view line;
    for (std::int64_t k = startLine; k < match && reader.Next(line); ++k) {
        builder.Add(WholeKey(reader, line));
    }
    page.FirstLine = page.Lines.isEmpty() ? 0 : startLine;
    return page;
}

// Returns -1 for a line with no colon, otherwise the number of pairs 1..pairs, clamped to
// MaxPairs, whose character after the last colon equals results[k]. Positions past the end count
// as misses. In "  5: 1-X-2" the colon is at 3, so outcomes start at 5.
int LineHits(std::string_view line, const tResultRow& results, int pairs)
{
    const char* colon = LastColon(line.data(), line.size());
    if (colon == nullptr) {
        return -1;
    }
    // The outcomes follow the colon and its blank; pair k stands at 2k - 1.
    const std::size_t from = static_cast<std::size_t>(colon - line.data()) + 2;
    const std::size_t length = from < line.size() ? line.size() - from : 0;
    const char* text = line.data() + from;
    const int n = std::max(0, std::min(pairs, MaxPairs));
    int hits = 0;
    if (length >= static_cast<std::size_t>(2 * n - 1)) {
        // A whole line: no position needs a bounds check.
        for (int k = 1; k <= n; ++k) {
            hits += text[2 * k - 2] == results[static_cast<std::size_t>(k)] ? 1 : 0;
        }
        return hits;
    }
    for (int k = 1; k <= n; ++k) {
        const std::size_t at = static_cast<std::size_t>(2 * k - 2);
        if (at < length && text[at] == results[static_cast<std::size_t>(k)]) {
            ++hits;
        }
    }
    return hits;
}

// pattern_ holds result k at offset 2k - 2 and outcomeBits_ has bit 2k - 2 set, so one 32-byte
// compare finds every hit. Six pairs give bits 0, 2, ..., 10.
HitCounter::HitCounter(const tResultRow& results, int pairs)
    : results_(results)
    , pairs_(std::max(0, std::min(pairs, MaxPairs)))
{
    for (int k = 1; k <= pairs_; ++k) {
        pattern_[2 * k - 2] = results_[static_cast<std::size_t>(k)];
        outcomeBits_ |= 1u << (2 * k - 2);
    }
}

namespace {

// The number of bits set in x.
inline int BitCount(std::uint32_t x)
{
    // Sums bits in pairs, then in nibbles, then in bytes; the multiply adds the four byte sums
    // into the top byte.
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
}

} // namespace

// Accepts any view, since a short line is first copied into line_; writing line_ is why it is not
// const.
int HitCounter::Hits(std::string_view line)
{
    if (line.size() > 64) {
        return LineHits(line, results_, pairs_);
    }
    // A copy with room behind it.
    std::memcpy(line_, line.data(), line.size());
    return HitsOfReaderLine(std::string_view(line_, line.size()));
}

// The caller must leave bytes readable after the line: up to 64 from its start and 32 from its
// outcome text.
int HitCounter::HitsOfReaderLine(std::string_view line) const
{
#if defined(__SSE2__)
    // Lines of up to 64 characters are compared 16 at a time; the bytes behind
    // the line may be read and their bits are masked off.
    const std::size_t length = line.size();
    if (length > 64) {
        return LineHits(line, results_, pairs_);
    }
    const char* data = line.data();
    const __m128i colon = _mm_set1_epi8(':');
    std::uint64_t colons = 0;
    for (int b = 0; b < 4; ++b) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * b));
        colons |= static_cast<std::uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, colon))))
            << (16 * b);
    }
    // Colons past the line's end are masked off; at exactly 64 bytes every bit belongs to the
    // line, and a shift by 64 is undefined.
    if (length < 64) {
        colons &= (std::uint64_t{ 1 } << length) - 1;
    }
    if (colons == 0) {
        return -1;
    }
    // The highest set bit is the last colon: in "  5: 1-X-2" only bit 3 is set, clzll gives 60, so
    // from is 3 + 2 = 5.
    const std::size_t from = 63 - static_cast<std::size_t>(__builtin_clzll(colons)) + 2;
    if (from >= length) {
        return 0;
    }
    const std::size_t rest = length - from;
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 16));
    const __m128i plo = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern_));
    const __m128i phi = _mm_load_si128(reinterpret_cast<const __m128i*>(pattern_ + 16));
    std::uint32_t same = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, plo)))
        | (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, phi))) << 16);
    same &= outcomeBits_;
    // In the example rest is 5, keeping bits 0 to 4, so outcome bits 0, 2 and 4 all count when
    // their characters match.
    if (rest < 32) {
        same &= (std::uint32_t{ 1 } << rest) - 1;
    }
    return BitCount(same);
#else
    return LineHits(line, results_, pairs_);
#endif
}

namespace {

// The text after the last colon of a line the reader cut: the line's beginning
// and then its pieces, keeping at most `keep` bytes after the last colon seen.
// False when the line holds no colon.
bool OutcomeTextOfCutLine(LineReader& reader, std::string_view line, std::string& text,
    std::size_t keep)
{
    bool colon = false;
    text.clear();
    // A piece holding a colon restarts the text after its last colon, and pieces before the first
    // colon add nothing.
    const auto feed = [&](std::string_view piece) {
        const char* c = LastColon(piece.data(), piece.size());
        if (c != nullptr) {
            colon = true;
            text.clear();
            piece.remove_prefix(static_cast<std::size_t>(c - piece.data()) + 1);
        } else if (!colon) {
            return;
        }
        if (text.size() < keep) {
            text.append(piece.substr(0, keep - text.size()));
        }
    };
    feed(line);
    std::string_view piece;
    while (reader.NextPiece(piece)) {
        feed(piece);
    }
    return colon;
}

// A checking reader holds lines whole up to this size; a longer line is read
// in pieces.
constexpr std::size_t kCheckLineBytes = 4096;

} // namespace

bool OutcomeTextOf(LineReader& reader, std::string_view line, std::string& scratch,
    std::string_view& text, std::size_t keep)
{
    // The text leaves out the colon and keeps at most keep bytes. For a cut line it is built in
    // scratch, and reading the pieces moves the reader on; otherwise it points into line.
    if (reader.Cut()) {
        if (!OutcomeTextOfCutLine(reader, line, scratch, keep)) {
            return false;
        }
        text = scratch;
        return true;
    }
    const char* c = LastColon(line.data(), line.size());
    if (c == nullptr) {
        return false;
    }
    text = line.substr(static_cast<std::size_t>(c - line.data()) + 1, keep);
    return true;
}

void ForEachOutcomeText(
    const QString& path, const std::function<void(std::string_view)>& f, const TicketProgress& progress)
{
    LineReader reader(path);
    reader.SetLineLimit(kCheckLineBytes);
    std::string scratch;
    std::int64_t number = 0;
    // Lines without a colon are skipped but still counted, and progress is reported every 1048576
    // lines.
    reader.ForEachLine([&](std::string_view line) {
        std::string_view text;
        if (OutcomeTextOf(reader, line, scratch, text)) {
            f(text);
        }
        if (++number % kProgressLines == 0 && progress) {
            progress(number);
        }
    });
}

tHitTable CheckTicket(
    const QString& path, const tResultRow& results, int pairs, const TicketProgress& progress)
{
    // table[h] counts the lines with h hits; lines without a colon are left out.
    tHitTable table{};
    LineReader reader(path);
    reader.SetLineLimit(kCheckLineBytes);
    const HitCounter counter(results, pairs);
    std::string text;
    std::int64_t number = 0;
    reader.ForEachLine([&](std::string_view line) {
        int hits = -1;
        if (line.size() <= 64 || !reader.Cut()) {
            hits = counter.HitsOfReaderLine(line);
        } else if (OutcomeTextOfCutLine(reader, line, text, kOutcomeTextBytes)) {
            // The added colon lets LineHits treat the text as a line whose outcomes start two
            // bytes in, past the blank that followed the original colon.
            text.insert(text.begin(), ':');
            hits = LineHits(text, results, pairs);
        }
        if (hits >= 0) {
            ++table[static_cast<std::size_t>(hits)];
        }
        if (++number % kProgressLines == 0 && progress) {
            progress(number);
        }
    });
    return table;
}

// One line per hit count, from min(pairs, MaxPairs) down to 0: 12 lines with 3 hits read "12",
// nine blanks, then "3".
QStringList HitTableLines(const tHitTable& table, int pairs)
{
    QStringList lines;
    for (int h = std::min(pairs, MaxPairs); h >= 0; --h) {
        lines.append(
            QString::number(table[static_cast<std::size_t>(h)]).leftJustified(11, QLatin1Char(' '))
            + QString::number(h));
    }
    return lines;
}

// Selector 3 with pairs equal to MinPairs stands at 30 × 2 + 25 + 8 = 93; a pairs value outside
// MinPairs..MaxPairs uses pitch 30 and no offset.
int ResultSelectorTop(int i, int pairs)
{
    static constexpr int offset[6] = { 8, 7, 6, 4, 2, 1 };
    // 14 and 15 selectors at a pitch of 30 would run out of the frame (and 15 out
    // of the window): they stand closer, so the last still ends inside the frame.
    static constexpr int pitch[6] = { 30, 30, 30, 30, 28, 26 };
    const bool known = pairs >= MinPairs && pairs <= MaxPairs;
    const int o = known ? offset[pairs - MinPairs] : 0;
    const int step = known ? pitch[pairs - MinPairs] : 30;
    return step * (i - 1) + 25 + o;
}

// Labels from 10 on start at 4 instead of 12.
int ResultLabelLeft(int i)
{
    return i <= 9 ? 12 : 4;
}

} // namespace rav
