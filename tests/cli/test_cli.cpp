// ravolin-cli guarantee on small tickets: its standard output against a count
// of every result against every combination, and its refusals.
#include "cli_test.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using clitest::Cli;
using clitest::tRun;
using clitest::Write;

using tRow = std::string; // one character per pair: '1', 'X' or '2'

QByteArray Ticket(const std::vector<tRow>& rows)
{
    return clitest::TicketBytes(rows, "Some Wheel (n combinations)");
}

// The expected output: every result over the outcomes that occur at each
// pair, against every row.
QByteArray Expected(const std::vector<tRow>& rows, const std::array<int, 6>* bounds)
{
    // The width comes from the first row, so every row must be as long as it and the list must not
    // be empty.
    const std::size_t n = rows[0].size();
    std::vector<std::string> marks(n);
    // marks[p] holds, in the order 1, X, 2, only the outcomes some row has at pair p. If the rows
    // show '1' and '2' there, marks[p] is "12" and X is never tried at that pair.
    for (std::size_t p = 0; p < n; ++p) {
        for (char c : std::string("1X2")) {
            if (std::any_of(rows.begin(), rows.end(), [&](const tRow& r) { return r[p] == c; })) {
                marks[p] += c;
            }
        }
    }
    // best[h] counts results whose closest row has exactly h hits. least[k], for k from 0 to 3, is
    // the smallest number of rows within k misses over all results, and it starts far above any
    // real count.
    std::vector<long> best(n + 1, 0);
    std::vector<long> least(4, 1L << 40);
    long results = 0;
    // An odometer over marks: each digit indexes its pair's outcomes, and the loop visits every
    // mix once.
    std::vector<std::size_t> digit(n, 0);
    for (bool more = true; more;) {
        tRow x(n, ' ');
        std::array<int, 3> counts{};
        for (std::size_t p = 0; p < n; ++p) {
            x[p] = marks[p][digit[p]];
            ++counts[static_cast<std::size_t>(std::string("1X2").find(x[p]))];
        }
        bool admitted = true;
        // The bounds are the minimum and maximum counts of '1', 'X' and '2' in the result, taken
        // in pairs. With no bounds, every result is admitted.
        for (std::size_t o = 0; bounds && o < 3; ++o) {
            admitted = admitted && counts[o] >= (*bounds)[2 * o] && counts[o] <= (*bounds)[2 * o + 1];
        }
        if (admitted) {
            ++results;
            std::size_t top = 0;
            std::vector<long> within(4, 0);
            for (const tRow& r : rows) {
                std::size_t hits = 0;
                for (std::size_t p = 0; p < n; ++p) {
                    hits += r[p] == x[p];
                }
                top = std::max(top, hits);
                // A row with `hits` hits is within k misses for every k from n - hits up: with n 5
                // and 3 hits, within[2] and within[3] go up by one.
                for (std::size_t k = n - hits; k < 4; ++k) {
                    ++within[k];
                }
            }
            ++best[top];
            for (std::size_t k = 0; k < 4; ++k) {
                least[k] = std::min(least[k], within[k]);
            }
        }
        // Steps the last digit and carries leftward. With marks sizes {2,1} it goes 00, then 10,
        // then carries out of the first digit, leaving p 0 and ending after two results.
        std::size_t p = n;
        while (p > 0 && ++digit[p - 1] == marks[p - 1].size()) {
            digit[--p] = 0;
        }
        more = p > 0;
    }
    QByteArray e = "pairs " + QByteArray::number(static_cast<int>(n)) + "\ncombinations "
        + QByteArray::number(static_cast<int>(rows.size())) + "\nresults "
        + QByteArray::number(results) + "\n";
    long guaranteed = -1;
    // Counting down leaves `guaranteed` at the lowest h that some result's best row reaches; it
    // stays -1 when no result was admitted.
    for (long h = static_cast<long>(n); h >= 0; --h) {
        e += "best " + QByteArray::number(h) + ": " + QByteArray::number(best[static_cast<std::size_t>(h)]) + "\n";
        if (best[static_cast<std::size_t>(h)] > 0) {
            guaranteed = h;
        }
    }
    e += "guaranteed " + QByteArray::number(guaranteed) + "\n";
    // The k <= n limit keeps n - k from going below zero on tickets of fewer than four pairs.
    for (std::size_t k = 0; k < 4 && k <= n; ++k) {
        e += "at-least " + QByteArray::number(static_cast<long>(n - k)) + ": "
            + QByteArray::number(least[k]) + "\n";
    }
    return e;
}

} // namespace

TEST(CliGuarantee, PrintsTheExactTablesOfRandomTickets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ticket.txt"));
    // A fixed seed makes every run draw the same tickets.
    std::mt19937 rng(11);
    for (int trial = 0; trial < 6; ++trial) {
        // Between 2 and 7 pairs, and between 1 and 15 drawn rows, plus the repeat added below.
        const std::size_t n = 2 + rng() % 6;
        std::vector<tRow> rows;
        for (std::size_t r = 0, count = 1 + rng() % 15; r < count; ++r) {
            tRow row;
            for (std::size_t p = 0; p < n; ++p) {
                // Pair 0 is always '1', pair 1 is '1' or 'X', and pair 2 can be any outcome, so
                // the tickets draw on outcome sets of different sizes.
                row += "1X2"[rng() % (p % 3 + 1)];
            }
            rows.push_back(row);
        }
        // A duplicated row must still count once in "combinations" and once in each at-least
        // count.
        rows.push_back(rows.front()); // a repeat
        Write(path, Ticket(rows));
        SCOPED_TRACE(Ticket(rows).toStdString());

        tRun run = Cli({ QStringLiteral("guarantee"), path });
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, Expected(rows, nullptr));
        EXPECT_TRUE(run.Err.isEmpty());

        const std::array<int, 6> bounds{ 0, 3, 1, 4, 0, 2 };
        run = Cli({ QStringLiteral("guarantee"), path, QStringLiteral("--bounds"),
                    QStringLiteral("0,3,1,4,0,2") });
        const QByteArray want = Expected(rows, &bounds);
        // When no result meets the bounds, the companion is expected to exit with 1, and its
        // output is not compared.
        if (want.contains("\nresults 0\n")) {
            EXPECT_EQ(run.Exit, 1);
        } else {
            EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
            EXPECT_EQ(run.Out, want);
        }
    }
}

TEST(CliGuarantee, RefusesWhatIsNotATicketNamingFileAndLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    const QByteArray head("Ravolin - ravolin.example.org\r\nFull Wheel (3 combinations)\r\n");
    const std::vector<QByteArray> bad = {
        head + "1: 1-X-2\r\n2: 1-Y-2\r\n",
        head + "1: 1-X-2\r\n2: 1-X-2-1\r\n",
        head + "1: 1-X-2-1-X-2-1-X-2-1-X-2-1-X-2-1\r\n2: 1-X-2\r\n",
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        Write(path, bad[i]);
        const tRun run = Cli({ QStringLiteral("guarantee"), path });
        EXPECT_EQ(run.Exit, 2) << i;
        EXPECT_TRUE(run.Out.isEmpty()) << i;
        // Exactly one error line, starting with the path and the line number.
        EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
        const QByteArray where = path.toUtf8() + (i == 2 ? ":3:" : ":4:");
        EXPECT_TRUE(run.Err.startsWith(where)) << run.Err.toStdString();
    }
    // A missing file exits with 2, like a malformed ticket, while bounds with three numbers
    // instead of six exit with 1.
    EXPECT_EQ(Cli({ QStringLiteral("guarantee"), dir.filePath(QStringLiteral("none.txt")) }).Exit, 2);
    EXPECT_EQ(Cli({ QStringLiteral("guarantee"), path, QStringLiteral("--bounds"), QStringLiteral("1,2,3") }).Exit, 1);
    const tRun help = Cli({ QStringLiteral("--help") });
    EXPECT_EQ(help.Exit, 0);
    EXPECT_TRUE(help.Out.contains("guarantee TICKET [--bounds MIN1,MAX1,MINX,MAXX,MIN2,MAX2]"));
}
