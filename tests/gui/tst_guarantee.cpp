// The guarantee window: opened by "Guarantee" in the viewer and in the tickets
// browser with the right figures, the condition panel's bounds, and a large
// count that Cancel stops.
#include "guitest_tickets.h"

#include "tickets/uniGuarantee.h"
#include "tickets/uniLines.h"
#include "tickets/uniTickets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>

using namespace rav;
using guitest::Find;
using ticketgui::Fixture;
using ticketgui::ModalWatch;

class TestGuarantee : public QObject {
    Q_OBJECT
private slots:
    void viewerButtonShowsTheWheelsGuarantee();
    void conditionedWheelBringsItsBounds();
    void browserButtonMeasuresTheSelectedTicket();
    void cancelStopsALargeCount();
};

namespace {

// The nine rows of 4 triples within one miss of every result (both checks of
// Z3^4 zero), on pairs 1..4; pairs 5..10 single "1".
void LayPerfectWheel(AppState& st, int mode)
{
    static constexpr std::uint8_t order[3] = { 1, 0, 2 };
    QVERIFY(st.CombinationList.Resize(20));
    int n = 0;
    for (int x = 0; x < 81; ++x) {
        const int d[4] = { x / 27, x / 9 % 3, x / 3 % 3, x % 3 };
        if ((d[1] + d[2] + d[3]) % 3 != 0 || (d[0] + d[2] + 2 * d[3]) % 3 != 0) {
            continue;
        }
        tCombination& row = st.CombinationList[static_cast<std::size_t>(++n)];
        row.fill(1);
        for (int p = 0; p < 4; ++p) {
            row[static_cast<std::size_t>(p + 1)] = order[d[p]];
        }
    }
    st.CombinationCount = n;
    st.WheelMode = mode;
}

} // namespace

void TestGuarantee::viewerButtonShowsTheWheelsGuarantee()
{
    Fixture fx;
    LayPerfectWheel(*fx.st, 3);
    TfrmLines* viewer = fx.forms().frmLines;
    TfrmGuarantee* g = fx.forms().frmGuarantee;
    viewer->show();
    bool checked = false;
    ModalWatch watch(g, [&] {
        const auto closing = qScopeGuard([g] { g->close(); });
        const tGuaranteeReport& r = g->Report();
        QCOMPARE(r.Guaranteed, 9);
        QCOMPARE(r.Results, 81u);
        QVERIFY(!Find<QCheckBox>(g, "chkBounds")->isChecked());
        QCOMPARE(Find<QLabel>(g, "lblSpace")->text(),
                 QStringLiteral("4 triples, 0 doubles, 6 singles: 81 results"));
        QCOMPARE(Find<QLabel>(g, "lblGuaranteed")->text(),
                 QStringLiteral("Guaranteed: 9 of 10 when every result lies within the marks"));
        auto* hits = Find<QTableWidget>(g, "lstHits");
        QCOMPARE(hits->rowCount(), 11);
        QCOMPARE(hits->item(0, 1)->text(), QStringLiteral("9"));
        QCOMPARE(hits->item(1, 1)->text(), QStringLiteral("72"));
        // Every result is within one miss of exactly one row: at least one row with 9 or more.
        QCOMPARE(Find<QTableWidget>(g, "lstLevels")->item(1, 1)->text(), QStringLiteral("1"));
        auto* holes = Find<QListWidget>(g, "lstHoles");
        QCOMPARE(holes->count(), 72);
        QVERIFY(holes->item(0)->text().contains(QStringLiteral(": ")));
        checked = true;
    });
    Find<QPushButton>(viewer, "btnGuarantee")->click();
    QVERIFY(watch.Seen());
    QVERIFY(checked);
    viewer->close();
}

void TestGuarantee::conditionedWheelBringsItsBounds()
{
    Fixture fx;
    LayPerfectWheel(*fx.st, 2);
    // Results with at most 7 "1": the six single "1" leave one more among the triples.
    Find<QLineEdit>(fx.main.get(), "edtMax1")->setText(QStringLiteral("7"));
    Find<QLineEdit>(fx.main.get(), "edtMaxX")->setText(QStringLiteral("4"));
    Find<QLineEdit>(fx.main.get(), "edtMax2")->setText(QStringLiteral("4"));
    TfrmGuarantee* g = fx.forms().frmGuarantee;
    ModalWatch watch(g, [&] {
        const auto closing = qScopeGuard([g] { g->close(); });
        QVERIFY(Find<QCheckBox>(g, "chkBounds")->isChecked());
        QCOMPARE(Find<QLineEdit>(g, "edtMax1")->text(), QStringLiteral("7"));
        // 2^4 results without "1" among the triples, 4 * 2^3 with one.
        QCOMPARE(g->Report().Results, 48u);
        QVERIFY(g->Report().UsedBounds);
        Find<QCheckBox>(g, "chkBounds")->click();
        QCOMPARE(g->Report().Results, 81u);
    });
    Find<QPushButton>(fx.forms().frmLines, "btnGuarantee")->click();
    QVERIFY(watch.Seen());
}

void TestGuarantee::browserButtonMeasuresTheSelectedTicket()
{
    Fixture fx;
    fx.WriteTicket(QStringLiteral("three.txt"),
                   ProductLine() + "\r\nFull Wheel (3 combinations)\r\n"
                                   "1: 1-1-1-1-1-1-1-1-1-1\r\n"
                                   "2: X-1-1-1-1-1-1-1-1-1\r\n"
                                   "3: X-X-1-1-1-1-1-1-1-1\r\n");
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    TfrmGuarantee* g = fx.forms().frmGuarantee;
    ModalWatch watch(g, [&] {
        const auto closing = qScopeGuard([g] { g->close(); });
        // Pairs 1 and 2 hold 1 and X: 4 results, each met by one row but 1-X,
        // which has 9 of 10 on its best rows.
        QCOMPARE(g->Report().Combinations, 3u);
        QCOMPARE(g->Report().Results, 4u);
        QCOMPARE(g->Report().Guaranteed, 9);
        QCOMPARE(g->Report().HoleCount, 1u);
        QCOMPARE(Find<QListWidget>(g, "lstHoles")->item(0)->text(),
                 QStringLiteral("1: 1-X-1-1-1-1-1-1-1-1"));
    });
    Find<QPushButton>(w, "btnGuarantee")->click();
    QVERIFY(watch.Seen());
}

void TestGuarantee::cancelStopsALargeCount()
{
    Fixture fx;
    std::vector<tCombination> rows(3);
    for (int p = 1; p <= 15; ++p) {
        rows[0][static_cast<std::size_t>(p)] = 1;
        rows[1][static_cast<std::size_t>(p)] = 0;
        rows[2][static_cast<std::size_t>(p)] = 2;
    }
    TfrmGuarantee* g = fx.forms().frmGuarantee;
    QSignalSpy counted(g, &TfrmGuarantee::Counted);
    g->SetSystem(15, rows.data(), rows.size());
    QVERIFY(!g->Busy()); // 14,348,907 results wait for the window
    g->show();
    QTRY_VERIFY(g->Busy());
    QVERIFY(Find<QProgressBar>(g, "prBar")->isVisible());
    auto* cancel = Find<QPushButton>(g, "btnCancel");
    QVERIFY(cancel->isVisible());
    cancel->click();
    QVERIFY(counted.wait(10000));
    QCOMPARE(g->Report().Status, tGuaranteeStatus::Cancelled);
    QVERIFY(!g->Busy());
    QVERIFY(!cancel->isVisible());
    QVERIFY(Find<QLabel>(g, "lblGuaranteed")->text().isEmpty());

    // Counted to the end, the same system guarantees 5 of 15: some outcome
    // occurs at least 5 times in every result.
    Find<QPushButton>(g, "btnCount")->click();
    QVERIFY(counted.wait(30000));
    QCOMPARE(g->Report().Status, tGuaranteeStatus::Done);
    QCOMPARE(g->Report().Guaranteed, 5);
    g->close();
    g->SetSystem(0, nullptr, 0);
}

QTEST_MAIN(TestGuarantee)
#include "tst_guarantee.moc"
