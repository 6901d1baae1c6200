/*
 * Reads a ticket file into its combinations, line by line through LineReader. Lines without a
 * colon are passed over. The first combination line fixes the pair count and the text width that
 * every later one must match, and each outcome character becomes its code. The first line that
 * breaks these rules ends the read with its number, and `system` keeps the rows read before it.
 */
#include "uniTicketSystem.h"

#include "tickets/uniTicketReader.h"

#include <new>
#include <string_view>

namespace rav {

namespace {

// Progress is reported once every 1,048,576 lines, not on each line.
constexpr std::int64_t kProgressLines = 1 << 20;

tTicketSystemRead Refuse(std::int64_t line, const QString& why)
{
    tTicketSystemRead r;
    r.Line = line;
    r.Error = why;
    return r;
}

} // namespace

tTicketSystemRead ReadTicketSystem(const QString& path, tTicketSystem& system,
                                   const TicketProgress& progress)
{
    // Cleared first so that a second read starts with Pairs 0, which makes its first combination
    // line set the count again.
    system = tTicketSystem{};
    LineReader reader(path);
    std::string_view line;
    std::string scratch;
    std::int64_t number = 0;
    std::size_t width = 0; // the length of the text after ": " on every combination line
    while (reader.Next(line)) {
        ++number;
        if (progress && number % kProgressLines == 0) {
            progress(number);
        }
        // Enough of the text after the last colon to tell a 16th pair, however
        // long the line.
        std::string_view afterColon;
        // Two bytes past kOutcomeTextBytes let the text reach 2 * MaxPairs + 1 characters, which
        // is MaxPairs + 1 pairs below, and so it is refused rather than cut short.
        if (!OutcomeTextOf(reader, line, scratch, afterColon, kOutcomeTextBytes + 2)) {
            continue; // a header line
        }
        // The outcomes follow the colon and its blank.
        const std::string_view text
            = afterColon.empty() ? std::string_view{} : afterColon.substr(1);
        if (system.Pairs == 0) {
            // Outcomes sit at even positions with one separator between them: 15 pairs take 29
            // characters, and (29 + 1) / 2 = 15.
            const int pairs = static_cast<int>((text.size() + 1) / 2);
            if (pairs == 0) {
                return Refuse(number, QStringLiteral("the combination line holds no outcome"));
            }
            if (pairs > MaxPairs) {
                return Refuse(number, QStringLiteral("the combination line holds %1 pairs; a "
                                                     "ticket holds at most %2")
                                          .arg(pairs)
                                          .arg(MaxPairs));
            }
            system.Pairs = pairs;
            width = text.size();
        } else if (text.size() != width) {
            return Refuse(number, QStringLiteral("the combination line is %1 characters long "
                                                 "after \": \"; the first one is %2")
                                      .arg(text.size())
                                      .arg(width));
        }
        tCombination row{};
        for (int p = 1; p <= system.Pairs; ++p) {
            const char c = text[static_cast<std::size_t>(2 * p - 2)];
            if (c == '1') {
                row[static_cast<std::size_t>(p)] = CodeHome;
            } else if (c == 'X') {
                row[static_cast<std::size_t>(p)] = CodeDraw;
            } else if (c == '2') {
                row[static_cast<std::size_t>(p)] = CodeAway;
            } else {
                const unsigned code = static_cast<unsigned char>(c);
                // A printable byte is quoted; any other, such as a tab, is given by its number, as
                // "the byte 9".
                return Refuse(number, QStringLiteral("pair %1 holds %2; an outcome is 1, X or 2")
                                          .arg(p)
                                          .arg(code >= 32 && code < 127
                                                   ? QStringLiteral("\"%1\"").arg(QLatin1Char(c))
                                                   : QStringLiteral("the byte %1").arg(code)));
            }
        }
        // Running out of memory on a huge file becomes a refusal at the line reached.
        try {
            system.Rows.push_back(row);
        } catch (const std::bad_alloc&) {
            return Refuse(number, QStringLiteral("not enough memory for the combinations"));
        }
    }
    if (system.Rows.empty()) {
        return Refuse(0, QStringLiteral("no line holds a combination"));
    }
    tTicketSystemRead r;
    r.Ok = true;
    return r;
}

} // namespace rav
