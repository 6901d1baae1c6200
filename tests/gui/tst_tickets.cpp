// The ticket windows: saving a ticket, the tickets browser with its pages and
// result row, deleting, and the check of winnings.
#include "guitest_tickets.h"

#include "model/uniIO.h"
#include "tickets/uniCheckW.h"
#include "tickets/uniLines.h"
#include "tickets/uniNewTicket.h"
#include "tickets/uniTicketWidgets.h"
#include "tickets/uniTickets.h"
#include "widgets/uniMessages.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace rav;
using guitest::Find;
using ticketgui::Fixture;
using ticketgui::ModalWatch;

namespace {

// Every ticket file starts with these two lines: the product line and the wheel's description,
// each ending in CR LF.
QByteArray Header(const char* description)
{
    return ProductLine() + "\r\n" + description + "\r\n";
}

// A ticket of three rows: all ones, then X in pair 1, then X in pairs 1 and 2. The hit table
// checks below count hits against these rows.
const QByteArray kThreeCombinations = Header("Full Wheel (3 combinations)")
    + "1: 1-1-1-1-1-1-1-1-1-1\r\n"
      "2: X-1-1-1-1-1-1-1-1-1\r\n"
      "3: X-X-1-1-1-1-1-1-1-1\r\n";

// Lines from..to (from 1) of a file, as text.
QStringList FileLines(const QString& path, qsizetype from, qsizetype to)
{
    // from and to are 1-based and inclusive; any part past the end of the file is dropped, so a
    // range that starts beyond the last line gives an empty list.
    QStringList out;
    const QList<QByteArray> all = ReadTextLines(path);
    for (qsizetype k = from; k <= to && k <= all.size(); ++k) {
        out.append(QString::fromLatin1(all[k - 1]));
    }
    return out;
}

// Enabled states of the browser's four paging buttons, in the order that COMPARE_PAGING takes
// them.
struct Paging {
    bool start, back, forward, forwardEnd;
};

Paging PagingOf(TfrmTickets* w)
{
    return { Find<QPushButton>(w, "btnStart")->isEnabled(),
        Find<QPushButton>(w, "btnBack")->isEnabled(),
        Find<QPushButton>(w, "btnForward")->isEnabled(),
        Find<QPushButton>(w, "btnForwardEnd")->isEnabled() };
}

// The do-while makes the macro one statement; because it expands in the test body, a failed
// QCOMPARE inside it ends that test function.
#define COMPARE_PAGING(w, s, b, f, e)                                                              \
    do {                                                                                           \
        const Paging p_ = PagingOf(w);                                                             \
        QCOMPARE(p_.start, s);                                                                     \
        QCOMPARE(p_.back, b);                                                                      \
        QCOMPARE(p_.forward, f);                                                                   \
        QCOMPARE(p_.forwardEnd, e);                                                                \
    } while (false)

} // namespace

class TestTickets : public QObject {
    Q_OBJECT
private slots:
    void newTicketWindowAndSave();
    void newTicketRefusesNamesAndKeepsTheDialogOpen();
    void viewerSaveButtonOpensTheDialog();
    void browserListsTheFolderOfTheOpenGame();
    void browserWithoutTickets();
    void resultRowLiesInsideTheFrameForEveryPairCount();
    void browserPagesA25000Ticket();
    void browserPagesAreWholeForSmallTickets();
    void deleteWithoutQuestionAndClearAfterTheLast();
    void deleteWithoutATrashAsksFirst();
    void missingTicketFileIsReported();
    void checkWinningsShowsTheHitTable();
    void checkWinningsWithoutSelectionOrFile();
    void ticketsMenuOpensTheBrowserModally();
    void waitCursorOnlyForLongWork();
};

// Checks the dialog's fixed layout first, then the save rules: an empty name does nothing, a first
// save writes the file and confirms, a kept name asks before replacing, and a new name asks
// nothing.
void TestTickets::newTicketWindowAndSave()
{
    Fixture fx;
    guitest::MessageRecorder boxes;
    TfrmNewTicket* dlg = fx.forms().frmNewTicket;
    QVERIFY(dlg != nullptr);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("New Ticket"));
    // The window size and the control geometry are compared pixel for pixel, so moving a control
    // breaks these checks.
    QCOMPARE(dlg->size(), QSize(313, 102));
    QCOMPARE(Find<QLineEdit>(dlg, "txtTicketName")->geometry(), QRect(16, 32, 281, 24));
    QCOMPARE(Find<QPushButton>(dlg, "btnSave")->geometry(), QRect(16, 64, 97, 25));
    QCOMPARE(Find<QPushButton>(dlg, "btnCancel")->geometry(), QRect(200, 64, 97, 25));
    QCOMPARE(Find<QLabel>(dlg, "lblEnterName")->text(), QStringLiteral("Enter ticket name"));

    fx.LayFullWheel(6);
    fx.forms().frmLines->SetDescription(QStringLiteral("Full Wheel (729 combinations)"));
    auto* name = Find<QLineEdit>(dlg, "txtTicketName");

    // An empty name does nothing at all.
    dlg->setResult(QDialog::Rejected);
    // Setting Rejected before each save lets the result checks below show whether that save
    // accepted the dialog.
    dlg->btnSaveClick();
    QVERIFY(boxes.Messages.isEmpty());
    // No file at all may be written for an empty name, not even an empty one.
    QCOMPARE(QDir(fx.st->ProgramFolder + QStringLiteral("tickets/10")).entryList(QDir::Files),
        QStringList());

    name->setText(QStringLiteral("week 1"));
    dlg->btnSaveClick();
    const QByteArray bytes = fx.folder.ReadFile(QStringLiteral("tickets/10/week 1.txt"));
    QVERIFY(
        bytes.startsWith(Header("Full Wheel (729 combinations)") + "  1: 1-1-1-1-1-1-1-1-1-1\r\n"));
    QVERIFY(bytes.endsWith("\r\n729: 2-2-2-2-2-2-1-1-1-1\r\n"));
    // Two header lines plus 729 rows give 731 line ends.
    QCOMPARE(bytes.count('\n'), 731);
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Icon, QMessageBox::Information);
    QCOMPARE(boxes.Messages[0].Caption, QStringLiteral("Ravolin"));
    QCOMPARE(boxes.Messages[0].Text, QStringLiteral("Ticket Saved"));
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // The name stays for the next showing.
    QCOMPARE(name->text(), QStringLiteral("week 1"));

    // Save again under the kept name: the earlier ticket is replaced only on Yes.
    fx.LayFullWheel(1);
    {
        // The No recorder lives only in this block, so the Yes recorder below answers the later
        // questions.
        guitest::QuestionRecorder no(false);
        dlg->setResult(QDialog::Rejected);
        dlg->btnSaveClick();
        QCOMPARE(no.Questions, QStringList{ QStringLiteral("Replace the ticket \"week 1\"?") });
        // After No the earlier file is still the same bytes, the dialog stays Rejected and no
        // second message appears.
        QCOMPARE(fx.folder.ReadFile(QStringLiteral("tickets/10/week 1.txt")), bytes);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(boxes.Messages.size(), 1);
    }
    guitest::QuestionRecorder yes(true);
    dlg->btnSaveClick();
    QCOMPARE(yes.Questions.size(), 1);
    // The wheel of one pair laid above has three rows, so the replaced file holds 2 + 3 = 5 lines.
    QCOMPARE(fx.folder.ReadFile(QStringLiteral("tickets/10/week 1.txt")).count('\n'), 5);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // A new name asks nothing.
    name->setText(QStringLiteral("week 2"));
    dlg->btnSaveClick();
    // The question count stays at 1, so saving under a new name asks nothing.
    QCOMPARE(yes.Questions.size(), 1);
    QVERIFY(fx.folder.Exists(QStringLiteral("tickets/10/week 2.txt")));
}

void TestTickets::newTicketRefusesNamesAndKeepsTheDialogOpen()
{
    // Each refused name must show one critical message with its reason, leave the dialog Rejected
    // and write nothing, inside or outside the tickets folder.
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.LayFullWheel(2);
    TfrmNewTicket* dlg = fx.forms().frmNewTicket;
    auto* name = Find<QLineEdit>(dlg, "txtTicketName");
    // A file outside the ticket folder that a path-like name could reach; it must come through all
    // the refused saves unchanged.
    fx.folder.WriteFile(QStringLiteral("wheels/kept.txt"), "wheel\r\n");
    // The reason stands on a second line.
    const std::pair<QString, const char*> refused[] = {
        { QStringLiteral("../../wheels/kept"), "A ticket name cannot contain /" },
        { QStringLiteral(".."), "A ticket name cannot be . or .." },
        { QStringLiteral("a\\b"), "A ticket name cannot contain \\" },
        { QStringLiteral("tab\tname"), "A ticket name cannot contain control characters" },
        { QString(300, QLatin1Char('n')), "This ticket name is too long" },
        { QStringLiteral("x") + QChar(0xD800), "A ticket name cannot contain U+D800" },
    };
    // The messages are cleared and the result reset before each name, so every check sees only
    // that one attempt.
    for (const auto& [bad, reason] : refused) {
        boxes.Messages.clear();
        dlg->setResult(QDialog::Rejected);
        name->setText(bad);
        dlg->btnSaveClick();
        QCOMPARE(boxes.Messages.size(), 1);
        QCOMPARE(boxes.Messages[0].Icon, QMessageBox::Critical);
        QCOMPARE(boxes.Messages[0].Caption, QStringLiteral("Ravolin"));
        QCOMPARE(boxes.Messages[0].Text,
            QStringLiteral("Invalid filename\n") + QLatin1String(reason));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    }
    QCOMPARE(fx.folder.ReadFile(QStringLiteral("wheels/kept.txt")), QByteArray("wheel\r\n"));
    // Hidden files are listed too, so a name such as ".." cannot have left a dot file behind.
    QCOMPARE(QDir(fx.st->ProgramFolder + QStringLiteral("tickets/10"))
                 .entryList(QDir::Files | QDir::Hidden),
        QStringList());
}

void TestTickets::viewerSaveButtonOpensTheDialog()
{
    // The viewer's Save button must open the name dialog modally, and after the save the dialog
    // must be closed.
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.LayFullWheel(1);
    fx.forms().frmLines->SetDescription(QStringLiteral("Full Wheel (3 combinations)"));
    TfrmNewTicket* dlg = fx.forms().frmNewTicket;
    ModalWatch watch(dlg, [dlg] {
        Find<QLineEdit>(dlg, "txtTicketName")->setText(QStringLiteral("from viewer"));
        Find<QPushButton>(dlg, "btnSave")->click();
    });
    fx.forms().frmLines->SaveButton()->click();
    QVERIFY(watch.Seen());
    QVERIFY(!watch.TimedOut());
    QVERIFY(!dlg->isVisible());
    // Three rows need only one digit, so the rows carry no padding, unlike the 729-row ticket
    // above.
    QCOMPARE(fx.folder.ReadFile(QStringLiteral("tickets/10/from viewer.txt")),
        Header("Full Wheel (3 combinations)") + "1: 1-1-1-1-1-1-1-1-1-1\r\n"
            + "2: X-1-1-1-1-1-1-1-1-1\r\n" + "3: 2-1-1-1-1-1-1-1-1-1\r\n");
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Text, QStringLiteral("Ticket Saved"));
}

void TestTickets::browserListsTheFolderOfTheOpenGame()
{
    // Two games with 10 and 12 pairs; each game has its own folder under tickets/ named by its
    // pair count.
    Fixture fx({ { "Ten", 10 }, { "Twelve", 12 } });
    guitest::MessageRecorder boxes;
    TfrmTickets* w = fx.forms().frmTickets;
    QCOMPARE(w->windowTitle(), QStringLiteral("Tickets"));
    QCOMPARE(w->size(), QSize(634, 457));

    // Names are written in mixed case and one extension is upper case, so the list below shows the
    // sort order and the extension match; notes.dat is not a ticket and must not appear.
    fx.WriteTicket(QStringLiteral("b.txt"), Header("B") + "1: 1\r\n");
    fx.WriteTicket(QStringLiteral("A.txt"), Header("A") + "1: X\r\n");
    fx.WriteTicket(QStringLiteral("c.TXT"), Header("C") + "1: 2\r\n");
    fx.WriteTicket(QStringLiteral("a-b.txt"), Header("AB") + "1: 2\r\n");
    fx.WriteTicket(QStringLiteral("notes.dat"), "not a ticket\r\n");
    fx.folder.WriteFile(QStringLiteral("tickets/12/twelve.txt"), Header("T") + "1: 1\r\n");

    w->FormActivate();
    // Names are listed without their extension, in an order where "A" comes before "a-b"; the
    // ticket of the 12-pair game is left out.
    QCOMPARE(w->TicketNames(), (QStringList{ "A", "a-b", "b", "c" }));
    auto* list = Find<QListWidget>(w, "lstTickets");
    // Activating the browser selects the first ticket and shows its product line, description and
    // rows.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(w->Lines(), (QStringList{ QString::fromLatin1(ProductLine()), "A", "1: X" }));

    // Picking with the keyboard shows that ticket, whatever the case of its extension.
    list->setCurrentRow(3);
    QCOMPARE(w->Lines().last(), QStringLiteral("1: 2"));
    QCOMPARE(w->Lines()[1], QStringLiteral("C"));
    QVERIFY(boxes.Messages.isEmpty());

    // The result row of a 10-pair game.
    for (int i = 1; i <= 15; ++i) {
        const QString nn = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        auto* cmb = Find<QComboBox>(w, "cmb" + nn);
        auto* label = Find<QLabel>(w, "lblN" + nn);
        QCOMPARE(!cmb->isHidden(), i <= 10);
        QCOMPARE(!label->isHidden(), i <= 10);
        // For ten pairs the rows are 30 pixels apart from y = 33: selector 1 sits at 33 and
        // selector 10 at 303; each label sits 4 pixels lower.
        QCOMPARE(cmb->y(), 30 * (i - 1) + 25 + 8);
        QCOMPARE(cmb->x(), 24);
        QCOMPARE(label->y(), cmb->y() + 4);
        // Two-digit labels start at x 4 instead of 12, so they end in about the same place as
        // one-digit ones.
        QCOMPARE(label->x(), i <= 9 ? 12 : 4);
        QCOMPARE(label->text(), QString::number(i));
        QCOMPARE(cmb->count(), 3);
        QCOMPARE(cmb->itemText(1), QStringLiteral("X"));
    }

    // Another game with another number of pairs sees its own folder.
    fx.st->CurrentGame = 2;
    // Activating again after the game changes rereads the folder and lays out the row for 12
    // pairs, which starts at y 31 instead of 33.
    w->FormActivate();
    QCOMPARE(w->TicketNames(), QStringList{ "twelve" });
    QVERIFY(!Find<QComboBox>(w, "cmb12")->isHidden());
    QVERIFY(Find<QComboBox>(w, "cmb13")->isHidden());
    QCOMPARE(Find<QComboBox>(w, "cmb01")->y(), 25 + 6);
}

void TestTickets::resultRowLiesInsideTheFrameForEveryPairCount()
{
    // Six games cover every pair count from 10 to 15, so the layout is checked at each size.
    Fixture fx({ { "G10", 10 }, { "G11", 11 }, { "G12", 12 }, { "G13", 13 }, { "G14", 14 },
        { "G15", 15 } });
    TfrmTickets* w = fx.forms().frmTickets;
    // Shrinking the frame by one pixel on each side keeps selectors off its border.
    const QRect inside = Find<QWidget>(w, "shpOkvir")->geometry().adjusted(1, 1, -1, -1);
    for (int game = 1; game <= 6; ++game) {
        fx.st->CurrentGame = game;
        w->FormActivate();
        const int pairs = fx.st->CurrentPairs();
        int lastBottom = 0;
        for (int i = 1; i <= pairs; ++i) {
            const QString nn = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            const QRect cmb = Find<QComboBox>(w, "cmb" + nn)->geometry();
            const QRect label = Find<QLabel>(w, "lblN" + nn)->geometry();
            QVERIFY2(inside.contains(cmb) && inside.contains(label),
                qPrintable(QStringLiteral("selector %1 of %2").arg(i).arg(pairs)));
            // Each selector must start below the bottom of the one before it, so no two of them
            // overlap.
            QVERIFY(cmb.top() > lastBottom);
            lastBottom = cmb.bottom();
        }
        QVERIFY(w->rect().contains(inside));
    }
}

void TestTickets::browserWithoutTickets()
{
    // With an empty folder the browser shows nothing, every paging button is disabled, and each
    // handler, Delete included, must do nothing and show no message.
    Fixture fx;
    guitest::MessageRecorder boxes;
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    QVERIFY(w->TicketNames().isEmpty());
    QVERIFY(w->Lines().isEmpty());
    COMPARE_PAGING(w, false, false, false, false);
    // The paging handlers have nothing to act on.
    w->btnForwardClick();
    w->btnBackClick();
    w->btnForwardEndClick();
    w->btnStartClick();
    w->btnDeleteClick();
    QVERIFY(w->Lines().isEmpty());
    QVERIFY(boxes.Messages.isEmpty());
}

void TestTickets::browserPagesA25000Ticket()
{
    Fixture fx;
    guitest::MessageRecorder boxes;
    const QString path = fx.SaveNumbered(QStringLiteral("large"), 25000);
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    QCOMPARE(w->Lines(), FileLines(path, 1, 10002));
    COMPARE_PAGING(w, false, false, true, true);

    Find<QPushButton>(w, "btnForward")->click();
    QCOMPARE(w->Lines(), FileLines(path, 10003, 20002));
    COMPARE_PAGING(w, true, true, true, true);
    w->btnForwardClick();
    // The last page holds only the 5000 rows that remain, and Forward and Forward-end are disabled
    // there.
    QCOMPARE(w->Lines(), FileLines(path, 20003, 25002));
    COMPARE_PAGING(w, true, true, false, false);

    w->btnBackClick();
    QCOMPARE(w->Lines(), FileLines(path, 10003, 20002));
    COMPARE_PAGING(w, true, true, true, true);
    w->btnBackClick();
    QCOMPARE(w->Lines(), FileLines(path, 3, 10002));
    COMPARE_PAGING(w, true, true, true, true);
    w->btnBackClick();
    // One more Back leaves only the two header lines; with nothing before them, Back is disabled.
    QCOMPARE(w->Lines(), FileLines(path, 1, 2));
    COMPARE_PAGING(w, true, false, true, true);

    Find<QPushButton>(w, "btnStart")->click();
    QCOMPARE(w->Lines(), FileLines(path, 1, 10002));
    w->btnForwardEndClick();
    QCOMPARE(w->Lines(), FileLines(path, 15003, 25002));
    COMPARE_PAGING(w, true, true, false, false);
    w->btnBackClick();
    // Back from there steps 10000 rows back from that position, not back to a page boundary.
    QCOMPARE(w->Lines(), FileLines(path, 5003, 15002));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestTickets::browserPagesAreWholeForSmallTickets()
{
    // A ticket that fits on one page is shown whole, with every paging button disabled.
    Fixture fx;
    const QString small = fx.SaveNumbered(QStringLiteral("a729"), 729);
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    // 729 rows plus the two header lines give 731 lines.
    QCOMPARE(w->Lines().size(), 731);
    QCOMPARE(w->Lines(), FileLines(small, 1, 731));
    COMPARE_PAGING(w, false, false, false, false);

    // A ticket of exactly 10000 combinations ends with its first page.
    const QString exact = fx.SaveNumbered(QStringLiteral("b10000"), 10000);
    // A second ticket was saved after the first activation, so the browser is activated again to
    // list it.
    w->FormActivate();
    QCOMPARE(w->TicketNames(), (QStringList{ "a729", "b10000" }));
    Find<QListWidget>(w, "lstTickets")->setCurrentRow(1);
    QCOMPARE(w->Lines(), FileLines(exact, 1, 10002));
    // 10000 rows fill exactly one page, so Forward stays disabled and no empty page follows.
    COMPARE_PAGING(w, false, false, false, false);
}

namespace {

// Points the desktop's data folder (and so its trash) at `path` while alive.
class DataHome {
public:
    // Saves the variable's earlier value, which the destructor puts back when the object goes out
    // of scope.
    explicit DataHome(const QString& path)
        : old_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path));
    }
    ~DataHome() { qputenv("XDG_DATA_HOME", old_); }

private:
    QByteArray old_;
};

} // namespace

// Deleting sends the selected ticket to the trash without a question, then selects the ticket that
// remains; deleting that one as well clears the list, the text and the paging.
void TestTickets::deleteWithoutQuestionAndClearAfterTheLast()
{
    Fixture fx;
    guitest::MessageRecorder boxes;
    // Deleted tickets go to the trash, here a trash of the test's own.
    QTemporaryDir home;
    // The trash then lies under the temporary folder, in its Trash subfolder, and is removed
    // together with it.
    const DataHome trash(home.path());
    fx.WriteTicket(QStringLiteral("one.txt"), Header("One") + "1: 1\r\n");
    fx.WriteTicket(QStringLiteral("two.txt"), Header("Two") + "1: X\r\n");
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    Find<QListWidget>(w, "lstTickets")->setCurrentRow(1);
    QCOMPARE(w->Lines()[1], QStringLiteral("Two"));

    Find<QPushButton>(w, "btnDelete")->click();
    QVERIFY(!fx.folder.Exists(QStringLiteral("tickets/10/two.txt")));
    QVERIFY(fx.folder.Exists(QStringLiteral("tickets/10/one.txt")));
    QCOMPARE(w->TicketNames(), QStringList{ "one" });
    QCOMPARE(w->Lines()[1], QStringLiteral("One"));

    // In the trash whole, where the user can restore it from.
    QFile trashed(home.path() + QStringLiteral("/Trash/files/two.txt"));
    // The file is only found in this trash when the ticket folder and the temporary folder share a
    // device; otherwise the rest of the test is skipped.
    if (!trashed.exists()) {
        QSKIP("the ticket folder is on another device than the test's trash");
    }
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), Header("Two") + "1: X\r\n");

    w->btnDeleteClick();
    QVERIFY(!fx.folder.Exists(QStringLiteral("tickets/10/one.txt")));
    QVERIFY(w->TicketNames().isEmpty());
    QVERIFY(w->Lines().isEmpty());
    COMPARE_PAGING(w, false, false, false, false);
    QVERIFY(boxes.Messages.isEmpty());
}

void TestTickets::deleteWithoutATrashAsksFirst()
{
    // When there is no trash, Delete asks before removing the file for good: No keeps the ticket
    // listed, Yes deletes it with no further message.
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.WriteTicket(QStringLiteral("one.txt"), Header("One") + "1: 1\r\n");
    // A data folder that cannot be made (a file stands in its way): no trash.
    QTemporaryDir home;
    // A plain file named "file" stands where the data folder's parent would have to be a
    // directory, so the trash folder beneath it can never be made.
    QFile blocker(home.path() + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DataHome trash(blocker.fileName() + QStringLiteral("/data"));
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    {
        guitest::QuestionRecorder no(false);
        w->btnDeleteClick();
        // If the system found another trash, no question was asked and the rest of the test does
        // not apply.
        if (no.Questions.isEmpty()) {
            QSKIP("the system found a trash for the ticket folder elsewhere");
        }
        QCOMPARE(no.Questions,
            QStringList{ QStringLiteral("There is no trash for the ticket \"one\". Delete it for good?") });
        QVERIFY(fx.folder.Exists(QStringLiteral("tickets/10/one.txt")));
        QCOMPARE(w->TicketNames(), QStringList{ "one" });
    }
    guitest::QuestionRecorder yes(true);
    w->btnDeleteClick();
    QVERIFY(!fx.folder.Exists(QStringLiteral("tickets/10/one.txt")));
    QVERIFY(w->TicketNames().isEmpty());
    QVERIFY(boxes.Messages.isEmpty());
}

void TestTickets::missingTicketFileIsReported()
{
    // The file is removed after the browser has listed it, so the list still names it when its
    // page is reloaded.
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.WriteTicket(QStringLiteral("gone.txt"), kThreeCombinations);
    fx.WriteTicket(QStringLiteral("here.txt"), kThreeCombinations);
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    QVERIFY(QFile::remove(fx.folder.Path() + QStringLiteral("tickets/10/gone.txt")));
    // Start reloads the first page; with the file gone the text stays empty and one "File not
    // found" message is shown.
    w->btnStartClick();
    QVERIFY(w->Lines().isEmpty());
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Caption, QStringLiteral("Ravolin"));
    QCOMPARE(boxes.Messages[0].Text, QStringLiteral("File not found"));
}

void TestTickets::checkWinningsShowsTheHitTable()
{
    // With every shown selector on its first entry, "1", the result is all ones: row 1 has 10
    // hits, row 2 has 9 and row 3 has 8, which is the first table below.
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.WriteTicket(QStringLiteral("three.txt"), kThreeCombinations);
    TfrmTickets* w = fx.forms().frmTickets;
    TfrmCheckW* check = fx.forms().frmCheckW;
    QCOMPARE(check->windowTitle(), QStringLiteral("Ravolin"));
    QCOMPARE(check->size(), QSize(288, 373));
    w->FormActivate();
    // The hidden selectors of pairs 11 to 15 have no effect.
    for (int i = 11; i <= 15; ++i) {
        // Selectors 11 to 15 get X or 2 in turn; since the table below counts hits as if the
        // result were all ones, these hidden values are ignored.
        Find<QComboBox>(w, QStringLiteral("cmb%1").arg(i))->setCurrentIndex(1 + i % 2);
    }
    QStringList shown;
    {
        ModalWatch watch(check, [&] {
            shown = check->Lines();
            Find<QPushButton>(check, "btnOK")->click();
        });
        Find<QPushButton>(w, "btnCheckW")->click();
        QVERIFY(watch.Seen());
        QVERIFY(!watch.TimedOut());
    }
    // One line per hit count from 10 down to 0: the number of rows with that many hits, then the
    // hit count.
    QStringList expected{ "1          10", "1          9", "1          8" };
    for (int h = 7; h >= 0; --h) {
        expected.append(QStringLiteral("0          %1").arg(h));
    }
    QCOMPARE(shown, expected);
    QVERIFY(!check->isVisible());

    // Other results, checked again: the counters start from zero.
    Find<QComboBox>(w, "cmb01")->setCurrentIndex(1);
    Find<QComboBox>(w, "cmb02")->setCurrentIndex(2);
    {
        ModalWatch watch(check, [&] {
            shown = check->Lines();
            check->btnOKClick();
        });
        w->btnCheckWClick();
        QVERIFY(watch.Seen());
    }
    QCOMPARE(shown.mid(0, 3), (QStringList{ "0          10", "2          9", "1          8" }));
    // ResultRow is indexed here from 1 for pair 1, holding the sign of each pair.
    QCOMPARE(w->ResultRow()[1], 'X');
    QCOMPARE(w->ResultRow()[2], '2');
    QVERIFY(boxes.Messages.isEmpty());
}

void TestTickets::checkWinningsWithoutSelectionOrFile()
{
    // The check-winnings window must not open without a ticket or when the selected file is gone;
    // the watch's steps close it should it show anyway.
    Fixture fx;
    guitest::MessageRecorder boxes;
    TfrmTickets* w = fx.forms().frmTickets;
    TfrmCheckW* check = fx.forms().frmCheckW;
    w->FormActivate();
    // No ticket: nothing happens.
    ModalWatch none(
        check, [check] { check->close(); }, 300);
    w->btnCheckWClick();
    // The short wait lets any window that would open do so before Seen is checked.
    QTest::qWait(50);
    QVERIFY(!none.Seen());
    QVERIFY(boxes.Messages.isEmpty());

    // A ticket removed behind the browser's back: the error, no table.
    fx.WriteTicket(QStringLiteral("gone.txt"), kThreeCombinations);
    w->FormActivate();
    // The file is deleted after the list was read, so the check reaches a selected ticket whose
    // file no longer exists.
    QVERIFY(QFile::remove(fx.folder.Path() + QStringLiteral("tickets/10/gone.txt")));
    ModalWatch missing(
        check, [check] { check->close(); }, 300);
    w->btnCheckWClick();
    QTest::qWait(50);
    QVERIFY(!missing.Seen());
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Text, QStringLiteral("File not found"));
}

void TestTickets::ticketsMenuOpensTheBrowserModally()
{
    // The main window must be shown and active for the menu action to open the browser as a modal
    // window.
    Fixture fx;
    guitest::MessageRecorder boxes;
    fx.WriteTicket(QStringLiteral("menu.txt"), kThreeCombinations);
    fx.main->show();
    QVERIFY(QTest::qWaitForWindowActive(fx.main.get()));
    TfrmTickets* w = fx.forms().frmTickets;
    QStringList names;
    QStringList lines;
    ModalWatch watch(w, [&] {
        // The steps wait until the list has been filled before reading it.
        QTRY_VERIFY(!w->TicketNames().isEmpty());
        names = w->TicketNames();
        lines = w->Lines();
        Find<QPushButton>(w, "btnClose")->click();
    });
    auto* action = fx.main->findChild<QAction*>(QStringLiteral("mnuTickets"));
    QVERIFY(action != nullptr);
    // The menu entry is also reached with F2.
    QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F2));
    action->trigger();
    QVERIFY(watch.Seen());
    QVERIFY(!watch.TimedOut());
    QCOMPARE(names, QStringList{ "menu" });
    // Two header lines plus three rows.
    QCOMPARE(lines.size(), 5);
    QVERIFY(!w->isVisible());
}

void TestTickets::waitCursorOnlyForLongWork()
{
    // No override cursor may be set before the test, or the checks below could not show which
    // object set it.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    {
        // A WaitCursor built with false sets no cursor; one built with true sets the wait cursor,
        // and leaving its scope removes it again.
        WaitCursor quick(false);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }
    {
        WaitCursor busy(true);
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    // Saving a wheel of more than a million combinations shows it before the
    // work starts (a timer due at once sees it), and it is gone by the time
    // the save is confirmed.
    Fixture fx({ { "Thirteen", 13 } });
    fx.LayFullWheel(13);
    // A full wheel of 13 pairs holds 3^13 = 1594323 rows, more than a million.
    QCOMPARE(fx.st->CombinationCount, 1594323);
    auto shape = [] {
        return QGuiApplication::overrideCursor() != nullptr
            ? QGuiApplication::overrideCursor()->shape()
            : Qt::ArrowCursor;
    };
    // Both results start as the value the test does not expect, so a hook or timer that never runs
    // fails the comparisons.
    Qt::CursorShape atConfirmation = Qt::WaitCursor;
    SetMessageHook(
        [&](QMessageBox::Icon, const QString&, const QString&) { atConfirmation = shape(); });
    Qt::CursorShape whileSaving = Qt::ArrowCursor;
    // The zero-delay timer fires only once events are processed, which happens during the save,
    // and so it sees the cursor the save has set.
    QTimer::singleShot(0, [&] { whileSaving = shape(); });
    TfrmNewTicket* dlg = fx.forms().frmNewTicket;
    Find<QLineEdit>(dlg, "txtTicketName")->setText(QStringLiteral("big"));
    dlg->btnSaveClick();
    // The hook is cleared right after the save, so no later message reaches the captured locals.
    SetMessageHook({});
    QCOMPARE(whileSaving, Qt::WaitCursor);
    QCOMPARE(atConfirmation, Qt::ArrowCursor);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    // The rows plus the two header lines.
    QCOMPARE(fx.folder.ReadFile(QStringLiteral("tickets/13/big.txt")).count('\n'), 1594325);
}

QTEST_MAIN(TestTickets)
#include "tst_tickets.moc"
