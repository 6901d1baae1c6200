// The road of a reduced wheel: marks, conditions, "Make Wheel", "Reduce" in the
// viewer, Start and Stop, "Use", "Save", "Guarantee"; and "Cancel" leaving the
// wheel as it was.
#include "guitest_tickets.h"

#include "engine/uniReduction.h"
#include "tickets/uniGuarantee.h"
#include "tickets/uniLines.h"
#include "tickets/uniNewTicket.h"
#include "tickets/uniReduce.h"
#include "tickets/uniTicketFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <set>

using namespace rav;
using guitest::Find;
using ticketgui::Fixture;
using ticketgui::ModalWatch;

// Both slots build their own Fixture, so each starts from a fresh program state; the first drives
// the reduction through the main window, and the second opens the reduce window straight from the
// viewer's Reduce button.
class TestReduce : public QObject {
    Q_OBJECT
private slots:
    void conditionedWheelReducedUsedAndSaved();
    void cancelLeavesTheWheel();
};

namespace {

// Copies the current wheel out of the shared state so it can be compared after later steps change
// that state.
std::vector<tCombination> Wheel(const AppState& st)
{
    // The list is read from index 1, so slot 0 never counts: with CombinationCount 3 the copy
    // holds entries 1, 2 and 3, and with a count of 0 both ends meet and the copy is empty.
    return {st.CombinationList.Data() + 1, st.CombinationList.Data() + 1 + st.CombinationCount};
}

} // namespace

// Only the click on btnMakeConditioned at the end starts anything; the watches set up before it
// hold the steps for each modal window. The viewer's steps open the reduce window, then the name
// dialog, then the guarantee window, and each reports Seen and TimedOut when the chain returns.
void TestReduce::conditionedWheelReducedUsedAndSaved()
{
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.main->show();
    QVERIFY(QTest::qWaitForWindowActive(fx.main.get()));
    // English words keep the captions, the description and the guarantee text equal to the
    // literals compared below.
    guitest::SetEnglishWords(*fx.st);
    // Seven pairs take all three signs and the last three take one sign each; the two bounds set
    // next then narrow that wheel.
    guitest::Mark(fx.main.get(), {"1X2", "1X2", "1X2", "1X2", "1X2", "1X2", "1X2", "1", "X", "2"});
    Find<QLineEdit>(fx.main.get(), "edtMin1")->setText(QStringLiteral("2"));
    Find<QLineEdit>(fx.main.get(), "edtMaxX")->setText(QStringLiteral("4"));

    TfrmLines* viewer = fx.forms().frmLines;
    TfrmReduce* reduce = fx.forms().frmReduce;
    TfrmNewTicket* newTicket = fx.forms().frmNewTicket;
    // These locals are filled inside the callbacks through their reference captures and are only
    // read after the click chain has returned.
    std::vector<tCombination> conditioned;
    QStringList captions;
    QString description;
    QStringList lines;
    QString guaranteed;
    TfrmGuarantee* guarantee = fx.forms().frmGuarantee;
    // The guaranteed label may still be empty when the window opens, so the steps wait up to ten
    // seconds for text before reading it and closing.
    ModalWatch guaranteeWatch(guarantee, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(!Find<QLabel>(guarantee, "lblGuaranteed")->text().isEmpty(), 10000);
        guaranteed = Find<QLabel>(guarantee, "lblGuaranteed")->text();
        Find<QPushButton>(guarantee, "btnClose")->click();
    });
    // The name "Reduced" is the file name tickets/10/Reduced.txt compared at the end of the test.
    ModalWatch saveWatch(newTicket, [newTicket] {
        Find<QLineEdit>(newTicket, "txtTicketName")->setText(QStringLiteral("Reduced"));
        Find<QPushButton>(newTicket, "btnSave")->click();
    });
    ModalWatch reduceWatch(reduce, [&] {
        // The three captions are recorded before a level is chosen, so the check against "9 of
        // 10", "8 of 10" and "7 of 10" sees them as the window first shows them.
        for (const char* name : {"radLevel1", "radLevel2", "radLevel3"}) {
            captions.append(Find<QRadioButton>(reduce, QLatin1String(name))->text());
        }
        // Level 2 is "8 of 10": over ten pairs that allows two misses, which is the bound the
        // distance loop below checks and the level the guarantee text reports.
        Find<QRadioButton>(reduce, "radLevel2")->setChecked(true);
        Find<QRadioButton>(reduce, "radMedium")->setChecked(true);
        Find<QPushButton>(reduce, "btnStart")->click();
        // Right after Start the work is running and Use stays disabled, so no partial result can
        // be taken while the search goes on.
        QVERIFY(reduce->Running());
        QVERIFY(!Find<QPushButton>(reduce, "btnUse")->isEnabled());
        // The window answers while the work runs, and shows how far it has come.
        QTRY_VERIFY_WITH_TIMEOUT(!Find<QLabel>(reduce, "lblBestValue")->text().isEmpty(), 10000);
        // Stop does not end the run at once; the wait of up to two seconds lets it finish, and
        // only then is Use enabled.
        Find<QPushButton>(reduce, "btnStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!reduce->Running(), 2000);
        QVERIFY(Find<QPushButton>(reduce, "btnUse")->isEnabled());
        Find<QPushButton>(reduce, "btnUse")->click();
    });
    ModalWatch viewerWatch(viewer, [&] {
        // Read before Reduce is clicked, so this holds the conditioned wheel and not the reduced
        // one.
        conditioned = Wheel(*fx.st);
        // The click returns only after the reduce window's steps have clicked Use, so the
        // description and lines read next already show the reduced wheel.
        viewer->ReduceButton()->click();
        description = viewer->Description();
        lines = viewer->Lines();
        // Save, Guarantee and Close run one after another, each opening its modal window, and
        // Close ends the viewer so the click on btnMakeConditioned can return.
        viewer->SaveButton()->click();
        viewer->GuaranteeButton()->click();
        viewer->CloseButton()->click();
    });
    Find<QPushButton>(fx.main.get(), "btnMakeConditioned")->click();
    QVERIFY(viewerWatch.Seen() && reduceWatch.Seen() && saveWatch.Seen());
    QVERIFY(!viewerWatch.TimedOut() && !reduceWatch.TimedOut() && !saveWatch.TimedOut());

    QCOMPARE(captions, (QStringList{"9 of 10", "8 of 10", "7 of 10"}));
    // The guarantee window counts the level reached within the bounds.
    QVERIFY(guaranteeWatch.Seen() && !guaranteeWatch.TimedOut());
    QVERIFY2(guaranteed.startsWith(QStringLiteral("Guaranteed: 8 of 10 when every result lies "
                                                  "within the marks and the bounds")),
             qPrintable(guaranteed));
    QVERIFY(!conditioned.empty());
    const std::vector<tCombination> reduced = Wheel(*fx.st);
    QVERIFY(!reduced.empty());
    // Fewer rows than the conditioned wheel shows that Use really replaced the wheel.
    QVERIFY(reduced.size() < conditioned.size());
    QCOMPARE(fx.st->WheelMode, tWheelKind::Reduced);
    // The description counts the reduced rows, and the viewer shows one line for each of them.
    QCOMPARE(description, QStringLiteral("Reduced Wheel (%1 combinations)").arg(reduced.size()));
    QCOMPARE(lines.size(), qsizetype(reduced.size()));
    // Every combination of the conditioned wheel lies within two misses of a row.
    for (const tCombination& c : conditioned) {
        // 99 is above the ten possible misses, so the first row compared always lowers it.
        int best = 99;
        for (const tCombination& r : reduced) {
            int m = 0;
            // Combinations are indexed from 1 to 10 here. A conditioned row that differs from its
            // closest reduced row in pairs 3 and 7 gives best 2 and passes; three differences
            // fail.
            for (int p = 1; p <= 10; ++p) {
                m += c[static_cast<std::size_t>(p)] != r[static_cast<std::size_t>(p)];
            }
            best = std::min(best, m);
        }
        QVERIFY(best <= 2);
    }
    // Printing gives no heading line; the ticket holds the reduced rows.
    QCOMPARE(WheelPrintLineCount(*fx.st), std::int64_t(reduced.size()));
    // The file holds the product line, the description and one numbered row per combination, each
    // ending in CR LF; row numbers are padded to the digit count of the row total, for example
    // width 3 for 150 rows.
    QByteArray expected = ProductLine() + "\r\n" + description.toLatin1() + "\r\n";
    const int width = DecimalDigits(std::int64_t(reduced.size()));
    for (std::size_t i = 0; i < reduced.size(); ++i) {
        expected += TicketLine(reduced[i], std::int64_t(i + 1), width, 10) + "\r\n";
    }
    QCOMPARE(fx.folder.ReadFile(QStringLiteral("tickets/10/Reduced.txt")), expected);
}

void TestReduce::cancelLeavesTheWheel()
{
    // A full wheel of five pairs holds 3^5 = 243 rows, which matches the description set next.
    Fixture fx;
    fx.LayFullWheel(5, tWheelKind::Full);
    fx.forms().frmLines->SetDescription(QStringLiteral("Full Wheel (243 combinations)"));
    const std::vector<tCombination> before = Wheel(*fx.st);
    TfrmReduce* reduce = fx.forms().frmReduce;
    bool usable = false;
    ModalWatch watch(reduce, [&] {
        Find<QPushButton>(reduce, "btnStart")->click();
        // Stop is never pressed, so the run must end by itself; the longer timeout covers a search
        // over the whole 243-row wheel.
        QTRY_VERIFY_WITH_TIMEOUT(!reduce->Running(), 20000);
        usable = Find<QPushButton>(reduce, "btnUse")->isEnabled();
        // Cancel is pressed while Use is enabled, so the checks below show that a finished result
        // is thrown away, not one that was merely missing.
        Find<QPushButton>(reduce, "btnCancel")->click();
    });
    // The viewer is never shown; its Reduce button opens the reduce window directly.
    fx.forms().frmLines->ReduceButton()->click();
    QVERIFY(watch.Seen() && !watch.TimedOut());
    QVERIFY(usable);
    QCOMPARE(fx.st->WheelMode, tWheelKind::Full);
    // The wheel, its kind and the viewer's description must all match what they were before the
    // reduce window opened.
    QVERIFY(Wheel(*fx.st) == before);
    QCOMPARE(fx.forms().frmLines->Description(), QStringLiteral("Full Wheel (243 combinations)"));
}

QTEST_MAIN(TestReduce)
#include "tst_reduce.moc"
