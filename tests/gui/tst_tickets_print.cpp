// Printing the wheel from the viewer and a page from the tickets browser,
// printed to PDF and read back with poppler's tools.
#include "guitest_tickets.h"

#include "model/uniIO.h"
#include "tickets/uniLines.h"
#include "tickets/uniTicketFile.h"
#include "tickets/uniTickets.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace rav;
using guitest::Find;
using ticketgui::Fixture;
using ticketgui::PdfLines;
using ticketgui::PdfPrinting;
using ticketgui::Poppler;

class TestTicketsPrint : public QObject {
    Q_OBJECT
private slots:
    // Every test reads its PDF back with pdftotext, so the test case stops at once if that tool is
    // missing or the output folder could not be made.
    void initTestCase();
    void fullWheelPrintoutHasItsHeadingAndEveryLine();
    void conditionedWheelHasNoHeadingAndMayBeEmpty();
    void cancelPrintsNothing();
    void browserPrintsThePageShown();
    void printerDialogClosingKeepsTheBrowsersPage();
    void longJobAsksFirstAndCanBeCancelled();

private:
    QTemporaryDir out_;
    // All PDFs go into the one temporary folder, which lives as long as the test object.
    QString Pdf(const char* name) const { return out_.path() + QLatin1Char('/') + name; }
};

void TestTicketsPrint::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
        "pdftotext (poppler-utils) reads the printouts back");
    QVERIFY(out_.isValid());
}

void TestTicketsPrint::fullWheelPrintoutHasItsHeadingAndEveryLine()
{
    Fixture fx;
    // Six pairs give 729 rows; a full wheel prints one heading line before them, 730 lines in all.
    fx.LayFullWheel(6);
    const QString pdf = Pdf("full.pdf");
    PdfPrinting printing(pdf);
    // Through the viewer's own button.
    QTest::mouseClick(fx.forms().frmLines->PrintButton(), Qt::LeftButton);
    QCOMPARE(printing.dialogs, 1);
    QCOMPARE(printing.docName, QStringLiteral("Ravolin"));
    QVERIFY(QFileInfo(pdf).size() > 0);

    const QStringList lines = PdfLines(pdf);
    QCOMPARE(lines.size(), 730);
    QCOMPARE(lines[0], QStringLiteral("Full Wheel: 729 combinations"));
    QCOMPARE(lines[1], QStringLiteral("  1: 1-1-1-1-1-1-1-1-1-1"));
    QCOMPARE(lines[2], QStringLiteral("  2: 1-1-1-1-1-X-1-1-1-1"));
    QCOMPARE(lines[729], QStringLiteral("729: 2-2-2-2-2-2-1-1-1-1"));
    // Every printed row must equal the line WheelPrintLine builds for the same row number.
    for (int i = 1; i <= 729; ++i) {
        QCOMPARE(lines[i], WheelPrintLine(*fx.st, i));
    }
    // The job title and a fixed-pitch face.
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), { pdf })
                .contains(QRegularExpression(QStringLiteral("Title:\\s+Ravolin\\n"))));
    const QString fonts = Poppler(QStringLiteral("pdffonts"), { pdf });
    QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("Mono|Courier"))), qPrintable(fonts));
    // More than one page: the document breaks where a page is full.
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), { pdf })
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+([2-9]|\\d\\d+)\\n"))));
}

void TestTicketsPrint::conditionedWheelHasNoHeadingAndMayBeEmpty()
{
    // A conditioned wheel prints its rows with no heading: two pairs give 9 rows numbered with one
    // digit.
    Fixture fx;
    fx.LayFullWheel(2, rav::tWheelKind::Conditioned);
    {
        const QString pdf = Pdf("cond.pdf");
        PdfPrinting printing(pdf);
        QVERIFY(PrintWheel(nullptr, *fx.st));
        QCOMPARE(PdfLines(pdf),
            (QStringList{ "1: 1-1-1-1-1-1-1-1-1-1", "2: 1-X-1-1-1-1-1-1-1-1",
                "3: 1-2-1-1-1-1-1-1-1-1", "4: X-1-1-1-1-1-1-1-1-1", "5: X-X-1-1-1-1-1-1-1-1",
                "6: X-2-1-1-1-1-1-1-1-1", "7: 2-1-1-1-1-1-1-1-1-1", "8: 2-X-1-1-1-1-1-1-1-1",
                "9: 2-2-1-1-1-1-1-1-1-1" }));
    }
    // With no rows the print still goes through the dialog and writes a PDF, but it holds no text.
    fx.st->CombinationCount = 0;
    const QString pdf = Pdf("empty.pdf");
    PdfPrinting printing(pdf);
    QVERIFY(PrintWheel(nullptr, *fx.st));
    QCOMPARE(printing.dialogs, 1);
    QVERIFY(QFileInfo::exists(pdf));
    QVERIFY(PdfLines(pdf).isEmpty());
}

// Refusing the print dialog must write no file, both for the wheel and for the browser's page, and
// a later print must not carry anything over from the cancelled ones.
void TestTicketsPrint::cancelPrintsNothing()
{
    Fixture fx;
    fx.LayFullWheel(2);
    const QString pdf = Pdf("cancel.pdf");
    {
        // The false argument makes the print dialog be refused.
        PdfPrinting printing(pdf, false);
        QVERIFY(!PrintWheel(nullptr, *fx.st));
        QCOMPARE(printing.dialogs, 1);
        QVERIFY(!QFileInfo::exists(pdf));

        fx.WriteTicket(QStringLiteral("t.txt"), ProductLine() + "\r\nD\r\n1: 1\r\n");
        TfrmTickets* w = fx.forms().frmTickets;
        w->FormActivate();
        w->btnPrintClick();
        // The browser's print also shows the dialog; the count reaches 2 and still no file
        // appears.
        QCOMPARE(printing.dialogs, 2);
        QVERIFY(!QFileInfo::exists(pdf));
    }
    // The next print starts from an empty document again.
    PdfPrinting printing(pdf);
    QVERIFY(PrintWheel(nullptr, *fx.st));
    // A heading plus the 9 rows of the wheel of two pairs, exactly as if the cancelled jobs had
    // never run.
    QCOMPARE(PdfLines(pdf).size(), 10);
}

void TestTicketsPrint::browserPrintsThePageShown()
{
    Fixture fx;
    const QString path = fx.SaveNumbered(QStringLiteral("big"), 25000);
    TfrmTickets* w = fx.forms().frmTickets;
    w->FormActivate();
    // The hidden text document holds what is printed; it is compared with the page shown at the
    // end.
    auto* document = Find<QPlainTextEdit>(w, "txtZaPrint");
    QVERIFY(document->isHidden());
    const QList<QByteArray> file = ReadTextLines(path);

    {
        // The first page starts with the two header lines.
        w->btnForwardEndClick();
        w->btnStartClick();
        const QString pdf = Pdf("first.pdf");
        PdfPrinting printing(pdf);
        QTest::mouseClick(Find<QPushButton>(w, "btnPrint"), Qt::LeftButton);
        QCOMPARE(printing.docName, QStringLiteral("Ravolin"));
        const QStringList lines = PdfLines(pdf);
        // The first page prints the product line, the description and the first 10000 rows: 10002
        // lines.
        QCOMPARE(lines.size(), 10002);
        QCOMPARE(lines[0], QString::fromLatin1(file[0]));
        QCOMPARE(lines[1], QStringLiteral("Conditioned Wheel (25000 combinations)"));
        QCOMPARE(lines[10001], QString::fromLatin1(file[10001]));
    }
    // The second page: exactly its 10000 lines, without the headers.
    w->btnForwardClick();
    const QString pdf = Pdf("second.pdf");
    PdfPrinting printing(pdf);
    w->btnPrintClick();
    const QStringList lines = PdfLines(pdf);
    QCOMPARE(lines.size(), 10000);
    for (int k = 0; k < 10000; ++k) {
        QCOMPARE(lines[k], QString::fromLatin1(file[10002 + k]));
    }
    // The print document keeps the page until the next refresh.
    QCOMPARE(document->toPlainText().split(QLatin1Char('\n')), w->Lines());
    // A new activation refreshes the browser and empties the print document.
    w->FormActivate();
    QVERIFY(document->toPlainText().isEmpty());
}

void TestTicketsPrint::printerDialogClosingKeepsTheBrowsersPage()
{
    // The printer dialog takes the focus from the browser and gives it back;
    // that is no return from another window, so the page stays. A return from
    // another window (the check-winnings dialog) refreshes it.
    Fixture fx;
    // The focus helper sends activation events straight to the browser, so each activation is
    // exact and does not depend on a window manager.
    const QString path = fx.SaveNumbered(QStringLiteral("big"), 25000);
    TfrmTickets* w = fx.forms().frmTickets;
    auto focus = [w](QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(w, &e);
    };
    focus(QEvent::WindowActivate);
    QCOMPARE(w->Lines().size(), 10002);
    w->btnForwardClick();
    const QStringList secondPage = w->Lines();
    QCOMPARE(secondPage.first(), QString::fromLatin1(ReadTextLines(path)[10002]));

    const QString pdf = Pdf("dialog.pdf");
    // The hook stands in for the print dialog: it deactivates the browser as an opened dialog
    // would, sends the print to a PDF file and accepts.
    SetPrintDialogHook([&](QPrinter& printer) {
        focus(QEvent::WindowDeactivate); // the dialog opens over the browser
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    w->btnPrintClick();
    // The hook is cleared before focus returns, so later prints are not sent to this file.
    SetPrintDialogHook({});
    focus(QEvent::WindowActivate); // and gives the focus back
    QCOMPARE(w->Lines(), secondPage);
    QCOMPARE(
        Find<QPlainTextEdit>(w, "txtZaPrint")->toPlainText().split(QLatin1Char('\n')), secondPage);
    // The second page has no header lines, so the PDF holds exactly its 10000 rows.
    QCOMPARE(PdfLines(pdf).size(), 10000);

    focus(QEvent::WindowDeactivate);
    focus(QEvent::WindowActivate);
    // A deactivation and activation with no print between them reload the browser at its first
    // page, 10002 lines, and empty the print document.
    QCOMPARE(w->Lines().size(), 10002);
    QVERIFY(Find<QPlainTextEdit>(w, "txtZaPrint")->toPlainText().isEmpty());
}

void TestTicketsPrint::longJobAsksFirstAndCanBeCancelled()
{
    Fixture fx;
    fx.LayFullWheel(11); // 177147 lines: thousands of pages, long enough for the progress
    const QString pdf = Pdf("long.pdf");
    int pages = 0;
    {
        PdfPrinting printing(pdf);
        guitest::QuestionRecorder no(false);
        // The first job is refused at the question about its page count, so the print returns
        // false and writes no file.
        QVERIFY(!PrintWheel(nullptr, *fx.st));
        QCOMPARE(no.Questions.size(), 1);
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^This print job has (\\d+) pages\\. Print them all\\?$"))
                  .match(no.Questions[0]);
        QVERIFY2(m.hasMatch(), qPrintable(no.Questions[0]));
        // The page count is read from the question so the progress label can be checked against it
        // below.
        pages = m.captured(1).toInt();
        QVERIFY(pages > 200);
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // Yes, then Cancel in the progress: the job stops short of its end.
    PdfPrinting printing(pdf);
    guitest::QuestionRecorder yes(true);
    QString label;
    QTimer poll;
    // Every 10 ms the timer looks among the top-level windows for the visible progress window
    // named frmPrinting.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (progress != nullptr && progress->objectName() == QLatin1String("frmPrinting")
                && progress->isVisible() && label.isEmpty()) {
                label = progress->labelText();
                // The first push button found in the progress window is clicked as its Cancel.
                progress->findChild<QPushButton*>()->click();
            }
        }
    });
    poll.start();
    // Cancelling in the progress makes the print return false even though the question was
    // answered Yes.
    QVERIFY(!PrintWheel(nullptr, *fx.st));
    QCOMPARE(yes.Questions.size(), 1);
    QVERIFY2(label.startsWith(QStringLiteral("Printing page "))
            && label.endsWith(QStringLiteral(" of %1").arg(pages)),
        qPrintable(label));
    // A PDF may or may not be left behind; if there is one, it holds fewer than the 177148 lines
    // of a complete print (heading plus every row).
    if (QFileInfo::exists(pdf)) {
        QVERIFY(PdfLines(pdf).size() < 177148);
    }
}

QTEST_MAIN(TestTicketsPrint)
#include "tst_tickets_print.moc"
