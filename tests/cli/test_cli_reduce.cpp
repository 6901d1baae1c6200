// ravolin-cli reduce on small tickets: the ticket it writes byte for byte, every
// combination read within the level of a row written, and its refusals.
#include "cli_test.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using clitest::Cli;
using clitest::tRun;
using clitest::TicketBytes;

} // namespace

TEST(CliReduce, WritesATicketOfRowsThatCoverEveryCombinationAtTheLevel)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    std::mt19937 rng(11);
    std::set<std::string> system;
    while (system.size() < 300) {
        std::string r = "1X2X1";
        for (int p = 0; p < 6; ++p) {
            r += "1X2"[rng() % 3];
        }
        system.insert(r);
    }
    const std::vector<std::string> rows(system.begin(), system.end());
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TicketBytes(rows, "Conditioned Wheel (300 combinations)"));
    f.close();

    for (const char* level : {"1", "2"}) {
        const tRun r = Cli({QStringLiteral("reduce"), in, QStringLiteral("--level"),
                            QLatin1String(level), QStringLiteral("--seconds"), QStringLiteral("1"),
                            QStringLiteral("--centres"), QStringLiteral("own"), QStringLiteral("--out"), out});
        ASSERT_EQ(r.Exit, 0) << r.Err.constData();
        QFile o(out);
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        const QByteArray bytes = o.readAll();
        const QList<QByteArray> lines = bytes.split('\n');
        const qsizetype count = lines.size() - 3; // two header lines, the empty tail
        ASSERT_GT(count, 0);
        EXPECT_EQ(r.Out, "reduced 300 -> " + QByteArray::number(count) + "\n");
        std::vector<std::string> written;
        for (qsizetype i = 2; i < lines.size() - 1; ++i) {
            std::string w;
            for (qsizetype c = lines[i].indexOf(": ") + 2; c < lines[i].size() - 1; c += 2) {
                w += lines[i][c];
            }
            written.push_back(w);
        }
        // Own centres: every row is one of the system's, so the file must be
        // exactly the ticket of those rows, in the order read (odometer order
        // of the marks "1", "X", "2" is the sorted order of these strings with
        // X between 1 and 2).
        auto key = [](const std::string& s) {
            std::string k = s;
            for (char& c : k) {
                c = c == '1' ? 'a' : c == 'X' ? 'b' : 'c';
            }
            return k;
        };
        for (std::size_t i = 1; i < written.size(); ++i) {
            EXPECT_LT(key(written[i - 1]), key(written[i]));
        }
        EXPECT_EQ(bytes, TicketBytes(written, "Reduced Wheel (" + QByteArray::number(count)
                                                  + " combinations)"));
        for (const std::string& c : rows) {
            int best = 99;
            for (const std::string& w : written) {
                ASSERT_TRUE(system.count(w));
                int m = 0;
                for (std::size_t p = 0; p < c.size(); ++p) {
                    m += c[p] != w[p] ? 1 : 0;
                }
                best = std::min(best, m);
            }
            EXPECT_LE(best, std::atoi(level));
        }
    }

    for (const QStringList& bad :
         {QStringList{QStringLiteral("reduce"), in, QStringLiteral("--level"), QStringLiteral("4"),
                      QStringLiteral("--out"), out},
          QStringList{QStringLiteral("reduce"), in, QStringLiteral("--level"), QStringLiteral("0"),
                      QStringLiteral("--out"), out},
          QStringList{QStringLiteral("reduce"), QStringLiteral(RAVOLIN_CLI), QStringLiteral("--level"),
                      QStringLiteral("1"), QStringLiteral("--out"), out}}) {
        const tRun r = Cli(bad);
        EXPECT_EQ(r.Exit, 2);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.constData();
    }
}
