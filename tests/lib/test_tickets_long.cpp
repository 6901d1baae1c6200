// Ticket lines of any length: the reader hands long lines out in pieces, the
// check counts by the last colon whatever comes before it, and a page keeps to
// its memory budget while paging still finds its lines again.
#include "test_tickets_fixture.h"

#include "model/uniIO.h"
#include "tickets/uniTicketReader.h"

#include <random>

using namespace rav;
using tickets_test::TicketFolderTest;
using tickets_test::WriteBytes;

namespace {

QByteArray Of(std::string_view s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TEST_F(TicketFolderTest, LongLinesComeWholeInPiecesAtAnyLimitAndBlock)
{
    std::mt19937 rng(77);
    const char alphabet[] = { '\r', '\n', '\x1a', 'a', ':', '-' };
    const QString path = Folder() + QStringLiteral("pieces.txt");
    for (int round = 0; round < 150; ++round) {
        QByteArray bytes;
        const int size = static_cast<int>(rng() % 2000);
        for (int i = 0; i < size; ++i) {
            const unsigned pick = rng() % 200;
            bytes.append(pick < 3 ? alphabet[pick] : alphabet[3 + pick % 3]);
        }
        WriteBytes(path, bytes);
        const QList<QByteArray> expected = SplitTextLines(bytes);
        for (std::size_t block : { std::size_t{ 5 }, std::size_t{ 300 } }) {
            LineReader reader(path, block);
            reader.SetLineLimit(128);
            QList<QByteArray> lines;
            std::string_view line;
            std::string_view piece;
            while (reader.Next(line)) {
                QByteArray whole = Of(line);
                ASSERT_LE(line.size(), 128u);
                while (reader.NextPiece(piece)) {
                    whole += Of(piece);
                }
                lines.append(whole);
            }
            ASSERT_EQ(lines, expected) << "round " << round << " block " << block;
        }
    }
}

TEST_F(TicketFolderTest, CheckCountsByTheLastColonHoweverLongTheLine)
{
    const QString path = Folder() + QStringLiteral("long.txt");
    // A valid line behind 200 KiB of text with colons in it, one whose
    // outcomes are split over the reader's blocks, and a colon-free long line.
    const QByteArray prefix = QByteArray(100 << 10, 'p') + ":" + QByteArray(100 << 10, 'q');
    WriteBytes(path, "Ravolin - head\r\nFull Wheel\r\n" + prefix + ": 1-X-2-1-X-2-1-X-2-1\r\n"
            + "1: 2-2-2-2-2-2-2-2-2-2\r\n" + QByteArray(300 << 10, 'z') + "\r\n"
            + prefix + ":: 1-1-1-1-1-1-1-1-1-1");
    tResultRow results{};
    for (int k = 1; k <= 10; ++k) {
        results[static_cast<std::size_t>(k)] = '1';
    }
    const tHitTable table = CheckTicket(path, results, 10);
    EXPECT_EQ(table[4], 1); // 1-X-2-1-X-2-1-X-2-1
    EXPECT_EQ(table[0], 1); // 2-2-2-...
    EXPECT_EQ(table[10], 1); // ":: 1-1-...": the text after the last colon counts
    std::int64_t all = 0;
    for (std::int64_t n : table) {
        all += n;
    }
    EXPECT_EQ(all, 3);

    QList<QByteArray> texts;
    ForEachOutcomeText(path, [&](std::string_view t) { texts.append(Of(t)); });
    EXPECT_EQ(texts,
        (QList<QByteArray>{ " 1-X-2-1-X-2-1-X-2-1", " 2-2-2-2-2-2-2-2-2-2", " 1-1-1-1-1-1-1-1-1-1" }));
}

TEST_F(TicketFolderTest, PageKeepsItsBudgetAndPagingFindsCutLinesAgain)
{
    const QString path = Folder() + QStringLiteral("wide.txt");
    // 10 lines of 2 MiB (the first two alike in their first 2 MiB), then
    // 10030 lines of 4 KiB: far over the budget.
    QByteArray bytes = QByteArray(2 << 20, 'a') + "\r\n" + QByteArray((2 << 20) + 5, 'a') + "\r\n";
    for (int i = 2; i < 10; ++i) {
        bytes += QByteArray(2 << 20, static_cast<char>('a' + i)) + "\r\n";
    }
    for (int i = 0; i < 10030; ++i) {
        bytes += QByteArray::number(i) + ": " + QByteArray(4096, 'w') + "\r\n";
    }
    WriteBytes(path, bytes);
    const TicketPage page = ReadFirstPage(path);
    ASSERT_EQ(page.Lines.size(), kFirstPageLines);
    EXPECT_TRUE(page.More);
    EXPECT_EQ(page.Lines[0], QByteArray(1 << 20, 'a') + kCutMark);
    qint64 shown = 0;
    for (const QByteArray& l : page.Lines) {
        shown += l.size();
    }
    EXPECT_LE(shown, qint64(kPageBudgetBytes + kFirstPageLines * (kBudgetLineBytes + 1)));
    // Lines past the budget show their beginning and the mark.
    EXPECT_EQ(page.Lines.last().size(), qint64(kBudgetLineBytes) + 1);
    EXPECT_TRUE(page.Lines.last().endsWith(kCutMark));

    // Forward after a cut last line, back to a cut first line.
    const TicketPage next = ReadNextPage(path, page.LastKey);
    EXPECT_EQ(next.FirstLine, kFirstPageLines + 1);
    EXPECT_TRUE(next.Lines.first().startsWith(QByteArray::number(kFirstPageLines - 10) + ": w"));
    const TicketPage back = ReadPreviousPage(path, next.FirstKey);
    EXPECT_EQ(back.FirstLine, kFirstPageLines + 1 - kPageLines);
    // A cut line is no match for another line of the same beginning.
    EXPECT_EQ(page.Lines[1], page.Lines[0]);
    tLineKey other = page.FirstKey;
    other.Hash ^= 1;
    EXPECT_EQ(ReadNextPage(path, other).FirstLine, 0);
    EXPECT_EQ(ReadNextPage(path, page.FirstKey).FirstLine, 2);
}
