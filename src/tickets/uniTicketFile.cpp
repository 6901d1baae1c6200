/*
 * Turns the state's wheel into ticket text and checks the names tickets are saved under.
 * WriteTicket streams the two header lines and then one fixed-length line per combination through
 * an AtomicWriter in 4 MiB blocks. It numbers the lines with a FieldCounter and maps outcome codes
 * through kOutcomeChar. TicketLine builds the same layout one line at a time for the printout. The
 * combination list is read from index 1, so row i is combination i.
 */
#include "uniTicketFile.h"

#include "language/uniLanguage.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace rav {

namespace {

// Tickets are written in blocks of this size: large enough that the file
// system sees few, big writes.
constexpr std::size_t kWriteBlock = 4u << 20;

// The longest file name (in bytes, extension included) the file systems the
// program runs on accept.
constexpr qsizetype kMaxFileNameBytes = 255;

// The character of every outcome code: "X" for the draw, the digit otherwise.
constexpr std::array<char, 256> MakeOutcomeTable()
{
    // Every code starts as '?', so an unexpected code still prints as one character and each line
    // keeps the length WriteTicket reserves for it.
    std::array<char, 256> t{};
    for (auto& c : t) {
        c = '?';
    }
    t[0] = 'X';
    for (int code = 1; code <= 9; ++code) {
        t[static_cast<std::size_t>(code)] = static_cast<char>('0' + code);
    }
    return t;
}
constexpr std::array<char, 256> kOutcomeChar = MakeOutcomeTable();

// A decimal number right-aligned in a fixed field, counted up one by one, so
// that millions of lines need no conversion each.
class FieldCounter {
public:
    // digits_ starts all blank, so the first Increment makes a width-3 field read "  1", and after
    // "  9" the carry gives " 10"; width must not exceed the 24 bytes of digits_.
    explicit FieldCounter(int width)
        : width_(width)
    {
        std::memset(digits_, ' ', sizeof digits_);
    }
    void Increment()
    {
        int j = width_ - 1;
        for (;;) {
            char& c = digits_[j];
            if (c == ' ') {
                c = '1';
                return;
            }
            if (c != '9') {
                ++c;
                return;
            }
            c = '0';
            if (--j < 0) {
                return; // the field is full; callers size it for the largest number
            }
        }
    }
    const char* Data() const { return digits_; }

private:
    int width_;
    char digits_[24];
};

} // namespace

QByteArray ProductLine()
{
    return QByteArray("Ravolin - ") + kProductHost;
}

// 729 goes 729, 72, 7, giving 3 digits; any n below 10, zero and negatives included, gives 1.
int DecimalDigits(std::int64_t n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Number 5 with width 3 and pairs 3 over codes 1, 0, 2 gives "  5: 1-X-2"; a number wider than
// width is kept whole, not cut.
QByteArray TicketLine(const tCombination& row, std::int64_t number, int width, int pairs)
{
    QByteArray line = QByteArray::number(static_cast<qlonglong>(number));
    if (line.size() < width) {
        line.prepend(QByteArray(width - line.size(), ' '));
    }
    line.append(": ", 2);
    for (int k = 1; k <= pairs; ++k) {
        if (k > 1) {
            line.append('-');
        }
        line.append(kOutcomeChar[row[static_cast<std::size_t>(k)]]);
    }
    return line;
}

QString TicketFolder(const AppState& st)
{
    return st.ProgramFolder + QStringLiteral("tickets/") + QString::number(st.CurrentPairs())
        + QLatin1Char('/');
}

QString TicketPath(const AppState& st, const QString& name)
{
    return TicketFolder(st) + name + QStringLiteral(".txt");
}

bool IsValidTicketName(const QString& name)
{
    return TicketNameFault(name) == tTicketNameFault::None;
}

// The checks run as empty, then "." or "..", then character by character from the first, so only
// the first fault found is reported: "a/\x01" reports the slash.
tTicketNameFault TicketNameFault(const QString& name, QString* character)
{
    if (name.isEmpty()) {
        return tTicketNameFault::Empty;
    }
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        return tTicketNameFault::Dots;
    }
    const auto refused = [character](const QString& c) {
        if (character != nullptr) {
            *character = c;
        }
        return tTicketNameFault::Character;
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            return refused(QString(c));
        }
        if (c.category() == QChar::Other_Control) {
            return tTicketNameFault::Control;
        }
        // A high surrogate followed by a low one is one character and both are stepped over
        // together.
        const bool paired = c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        if (paired) {
            ++i;
        } else if (c.isSurrogate()) {
            return refused(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
        }
    }
    const QString fileName = name + QStringLiteral(".txt");
#ifdef _WIN32
    // On Windows the limit counts UTF-16 units, elsewhere the bytes of the name in the local
    // file-name encoding, ".txt" included in both.
    const bool fits = fileName.size() <= kMaxFileNameBytes;
#else
    const bool fits = QFile::encodeName(fileName).size() <= kMaxFileNameBytes;
#endif
    return fits ? tTicketNameFault::None : tTicketNameFault::TooLong;
}

void WriteTicket(const QString& path, const AppState& st, const QByteArray& description,
    const TicketProgress& progress)
{
    AtomicWriter out(path);
    QByteArray head = ProductLine();
    head.append("\r\n", 2);
    head.append(description);
    head.append("\r\n", 2);
    out.Write(head);

    const std::int64_t count = st.CombinationCount;
    const int pairs = st.CurrentPairs();
    if (count > 0 && pairs > 0) {
        const int width = DecimalDigits(count);
        // Number width, ": ", pairs outcomes joined by pairs - 1 dashes, then CR LF: 729
        // combinations of 6 pairs give 3 + 2 + 11 + 2 = 18 bytes.
        const std::size_t lineLength = static_cast<std::size_t>(width + 2 + 2 * pairs - 1 + 2);
        std::vector<char> block(kWriteBlock);
        std::size_t fill = 0;
        FieldCounter number(width);
        const tCombination* rows = st.CombinationList.Data();
        for (std::int64_t i = 1; i <= count; ++i) {
            // A block is flushed before a line that would not fit, so no line straddles two
            // writes; progress then gets the lines already written.
            if (fill + lineLength > block.size()) {
                out.Write(block.data(), fill);
                fill = 0;
                if (progress) {
                    progress(i - 1);
                }
            }
            // The counter advances once per line in step with i, so its text is i right-aligned in
            // width columns with no number conversion.
            number.Increment();
            char* p = block.data() + fill;
            std::memcpy(p, number.Data(), static_cast<std::size_t>(width));
            p += width;
            *p++ = ':';
            *p++ = ' ';
            const tCombination& row = rows[i];
            *p++ = kOutcomeChar[row[1]];
            for (int k = 2; k <= pairs; ++k) {
                *p++ = '-';
                *p++ = kOutcomeChar[row[static_cast<std::size_t>(k)]];
            }
            *p++ = '\r';
            *p++ = '\n';
            fill += lineLength;
        }
        out.Write(block.data(), fill);
        if (progress) {
            progress(count);
        }
    }
    out.Commit();
}

void SaveTicket(const AppState& st, const QString& name, const QString& description,
    const TicketProgress& progress)
{
    if (!IsValidTicketName(name)) {
        throw RunError(QStringLiteral("Invalid filename"));
    }
    WriteTicket(TicketPath(st, name), st,
        EncodeText(description, LanguageCodePage(st.LanguageName)), progress);
}

std::int64_t WheelPrintLineCount(const AppState& st)
{
    // A negative count counts as no combinations.
    const std::int64_t count = std::max<std::int64_t>(st.CombinationCount, 0);
    return count + (st.WheelMode == tWheelKind::Full ? 1 : 0);
}

// For a full wheel index 0 is the heading and index 1 is combination 1; otherwise index 0 is
// combination 1, padded to the digits of CombinationCount as in the saved ticket.
QString WheelPrintLine(const AppState& st, std::int64_t index)
{
    if (st.WheelMode == tWheelKind::Full) {
        if (index == 0) {
            return st.Words.LangFullWheel + QStringLiteral(": ")
                + QString::number(st.CombinationCount) + QLatin1Char(' ')
                + st.Words.LangCombinations;
        }
        --index;
    }
    const std::int64_t number = index + 1;
    return QString::fromLatin1(TicketLine(st.CombinationList[static_cast<std::size_t>(number)],
        number, DecimalDigits(st.CombinationCount), st.CurrentPairs()));
}

} // namespace rav
