/*
 * Checks a shipped wheel file from its name to its guarantee. CheckWheelFile parses the name into
 * a tWheel, ReadWheelRows unpacks the fixed-width lines into digit rows, and MeasureWheel maps
 * each row onto a space of T triples followed by D doubles and counts, through MeasureGuaranteeIn,
 * how many results each number of misses leaves. The worst number of misses is then held against
 * the misses the name allows, OutOf minus Hits. Every step reports failure in an Error text rather
 * than by throwing; ReadWholeFile's RunError is caught and turned into that text.
 */
#include "uniWheelCheck.h"

#include "engine/uniHitTable.h"
#include "engine/uniWheels.h"
#include "model/uniIO.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

namespace rav {

namespace {

// The first `triples` coordinates take digits 0..2 and the rest 0..1: with 4 triples, coordinate 3
// has radix 3 and coordinate 4 has radix 2.
int Radix(int coordinate, int triples)
{
    return coordinate < triples ? 3 : 2;
}

WheelCoverage Refused(const QString& why)
{
    WheelCoverage c;
    c.Error = why;
    return c;
}

} // namespace

WheelCoverage MeasureWheel(int triples, int doubles, const std::vector<tWheelRow>& rows)
{
    if (triples < 0 || doubles < 0 || triples + doubles > MaxPairs) {
        return Refused(QStringLiteral("%1 triples and %2 doubles do not fit a coupon.")
                           .arg(triples)
                           .arg(doubles));
    }
    if (rows.empty()) {
        return Refused(QStringLiteral("The wheel has no rows."));
    }
    const int n = triples + doubles;
    // The wheel's results are the points of a space of T triples then D
    // doubles; digit d of a pair is its d-th outcome in column order.
    tMarkSpace space;
    space.Pairs = n;
    for (int i = 0; i < n; ++i) {
        // Coordinate i goes to Marks[i + 1] and later to byte i + 1 of the combination, because
        // combinations use bytes 1..pairs; a double's Count of 2 leaves only its first two codes
        // in use.
        tSelectionEntry& e = space.Marks[static_cast<std::size_t>(i + 1)];
        e.Count = static_cast<std::uint8_t>(Radix(i, triples));
        e.Codes = { CodeHome, CodeDraw, CodeAway };
    }
    std::vector<tCombination> combinations;
    try {
        combinations.resize(rows.size());
    } catch (const std::bad_alloc&) {
        return Refused(QStringLiteral("Not enough memory for %1 rows.").arg(rows.size()));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        tCombination& c = combinations[r];
        // Byte 0 and every byte past n stay zero.
        c.fill(0);
        for (int i = 0; i < n; ++i) {
            const int digit = rows[r][static_cast<std::size_t>(i)];
            // A single digit out of range refuses the whole wheel, and no partial coverage is
            // returned.
            if (digit >= Radix(i, triples)) {
                return Refused(
                    QStringLiteral("Row %1: digit %2 is %3; a %4 takes %5.")
                        .arg(r + 1)
                        .arg(i + 1)
                        .arg(digit)
                        .arg(i < triples ? QStringLiteral("triple") : QStringLiteral("double"))
                        .arg(i < triples ? QStringLiteral("1, 0 or 2") : QStringLiteral("1 or 0")));
            }
            c[static_cast<std::size_t>(i + 1)] = space.Marks[static_cast<std::size_t>(i + 1)]
                                                     .Codes[static_cast<std::size_t>(digit)];
        }
    }

    WheelCoverage c;
    // With no pairs, MeasureGuaranteeIn is not called at all.
    if (n == 0) {
        // One result, the empty one, met by every row.
        c.Ok = true;
        c.Results = 1;
        c.Misses = 0;
        c.ResultsByMisses[0] = 1;
        return c;
    }
    tGuaranteeOptions options;
    options.MultiLevel = false;
    options.MaxHoles = 0;
    const tGuaranteeReport report
        = MeasureGuaranteeIn(space, combinations.data(), combinations.size(), options);
    if (report.Status == tGuaranteeStatus::OutOfMemory) {
        return Refused(QStringLiteral("Not enough memory to count %1 results.")
                           .arg(space.Results()));
    }
    c.Ok = true;
    c.Results = static_cast<std::int64_t>(report.Results);
    // Hits are turned into misses: with n = 13, the count for 11 hits is filed under 2 misses.
    for (int h = 0; h <= n; ++h) {
        c.ResultsByMisses[static_cast<std::size_t>(n - h)]
            = static_cast<std::int64_t>(report.ResultsByHits[static_cast<std::size_t>(h)]);
    }
    // Guaranteed is the fewest hits any result gets, so with 13 pairs and 11 guaranteed hits,
    // Misses is 2.
    c.Misses = n - report.Guaranteed;
    return c;
}

// Writes one character '0' + digit per coordinate, then lets EncodeWheelRow pack them; entries of
// `row` past n are ignored.
QByteArray PackWheelRow(const tWheelRow& row, int triples, int doubles)
{
    QByteArray digits;
    const int n = triples + doubles;
    digits.reserve(n);
    for (int i = 0; i < n; ++i) {
        digits.append(static_cast<char>('0' + row[i]));
    }
    return EncodeWheelRow(digits);
}

bool ReadWheelRows(
    const QString& path, const tWheel& wheel, std::vector<tWheelRow>& rows, QString& error)
{
    rows.clear();
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const RunError& e) {
        error = e.Text();
        return false;
    }
    const int n = wheel.Triples + wheel.Doubles;
    // Two digits share one character, so n = 13 gives 7 characters, the last with a filler low
    // digit; with CR LF each line takes 9 bytes, and 100 rows need exactly 900.
    const qsizetype width = (n + 1) / 2;
    const qsizetype lineBytes = width + 2;
    const qsizetype expected = lineBytes * wheel.Combinations;
    // The total size is checked before any line is read, so a file of the wrong length is rejected
    // as a whole.
    if (bytes.size() != expected) {
        error = QStringLiteral("The file holds %1 bytes; %2 lines of %3 characters and CR LF "
                               "take %4.")
                    .arg(bytes.size())
                    .arg(wheel.Combinations)
                    .arg(width)
                    .arg(expected);
        return false;
    }
    try {
        rows.resize(static_cast<std::size_t>(wheel.Combinations));
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Not enough memory for %1 rows.").arg(wheel.Combinations);
        return false;
    }
    const char* p = bytes.constData();
    for (int r = 0; r < wheel.Combinations; ++r) {
        const char* line = p + static_cast<qsizetype>(r) * lineBytes;
        // On this failure and on the next, `rows` is cleared so that the caller never sees a
        // partly filled list.
        if (line[width] != '\r' || line[width + 1] != '\n') {
            error = QStringLiteral("Line %1 does not end in CR LF after %2 characters.")
                        .arg(r + 1)
                        .arg(width);
            rows.clear();
            return false;
        }
        tWheelRow& row = rows[static_cast<std::size_t>(r)];
        row.fill(0);
        for (qsizetype c = 0; c < width; ++c) {
            // The character's code minus 33 must be a number 0..99 whose tens digit is coordinate
            // 2c and whose units digit is coordinate 2c + 1; code 45 gives 12, that is, digits 1
            // and 2.
            const int code = static_cast<unsigned char>(line[c]) - 33;
            const int high = code / 10;
            const int low = code % 10;
            const int first = static_cast<int>(2 * c);
            // When n is odd, the last character's units digit belongs to no coordinate and must be
            // 0.
            const bool lowIsFiller = first + 1 >= n;
            if (code < 0 || code > 99 || high >= Radix(first, wheel.Triples)
                || (lowIsFiller ? low != 0 : low >= Radix(first + 1, wheel.Triples))) {
                error = QStringLiteral("Line %1, character %2 (code %3) is not an allowed pair "
                                       "of digits.")
                            .arg(r + 1)
                            .arg(c + 1)
                            .arg(code + 33);
                rows.clear();
                return false;
            }
            row[static_cast<std::size_t>(first)] = static_cast<std::uint8_t>(high);
            if (!lowIsFiller) {
                row[static_cast<std::size_t>(first + 1)] = static_cast<std::uint8_t>(low);
            }
        }
    }
    return true;
}

// Stops at the first failure with Ok false; Rows and Coverage keep whatever was filled before that
// point.
WheelFileCheck CheckWheelFile(const QString& path)
{
    WheelFileCheck check;
    const QString name = QFileInfo(path).fileName();
    if (!ParseWheelFileName(name, check.Wheel)) {
        check.Error = QStringLiteral("\"%1\" is not a wheel file name.").arg(name);
        return check;
    }
    if (!ReadWheelRows(path, check.Wheel, check.Rows, check.Error)) {
        return check;
    }
    check.Coverage = MeasureWheel(check.Wheel.Triples, check.Wheel.Doubles, check.Rows);
    if (!check.Coverage.Ok) {
        check.Error = check.Coverage.Error;
        return check;
    }
    // For example, a name allowing 1 miss fails when Misses is 2, and the message gives how many
    // results suffer those 2 misses.
    const int promised = check.Wheel.OutOf - check.Wheel.Hits;
    if (check.Coverage.Misses > promised) {
        check.Error = QStringLiteral("The name promises at most %1 misses; %2 results suffer %3.")
                          .arg(promised)
                          .arg(check.Coverage.ResultsByMisses[check.Coverage.Misses])
                          .arg(check.Coverage.Misses);
        return check;
    }
    check.Ok = true;
    return check;
}

} // namespace rav
