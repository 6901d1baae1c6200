/*
 * Prints lines of text one page at a time, keeps the hook that can replace the printer dialog, and
 * makes the wait cursor, buttons and labels of the ticket windows. PrintLines gets a printer from
 * the hook or the dialog and sizes pages from the printer font's metrics. It asks before a long
 * job, then draws line(i) one line at a time under a progress dialog that can cancel it.
 * PrintWheel feeds it the lines of the wheel.
 */
#include "uniTicketWidgets.h"

#include "language/uniLanguage.h"
#include "widgets/uniMessages.h"
#include "tickets/uniTicketFile.h"
#include "widgets/uniWidgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace rav {

namespace {

PrintDialogHook& Hook()
{
    // One hook for the whole program, empty until SetPrintDialogHook sets it.
    static PrintDialogHook hook;
    return hook;
}

} // namespace

void SetPrintDialogHook(PrintDialogHook hook)
{
    Hook() = std::move(hook);
}

bool PrintLines(QWidget* parent, std::int64_t count,
    const std::function<QString(std::int64_t)>& line, const tUiWords& words)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Ravolin"));
    printer.setFullPage(false);
    bool confirmed;
    // An empty std::function tests false, so the real dialog shows unless a hook is set.
    if (Hook()) {
        confirmed = Hook()(printer);
    } else {
        QPrintDialog dlgPrint(&printer, parent);
        dlgPrint.setObjectName(QStringLiteral("dlgPrint"));
        confirmed = dlgPrint.exec() == QDialog::Accepted;
    }
    if (!confirmed) {
        return false;
    }
    // The job title is the program's, whatever the dialog left.
    printer.setDocName(QStringLiteral("Ravolin"));

    QFont face = FixedFont(16);
    face.setPointSize(12);
    // The font is built for the printer's device, so the metrics below are in printer pixels, the
    // units of the page rectangle.
    const QFont printFont(face, &printer);
    const QFontMetrics metrics(printFont, &printer);
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int ascent = metrics.ascent();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // The max keeps at least one line per page and never divides by zero. A page of 6000 pixels
    // with lines of 100 gives 60 lines; 100000 lines then need 1667 pages, more than kAskPages, so
    // the user is asked.
    const std::int64_t perPage = std::max(1, pageHeight / lineHeight);
    const std::int64_t pages = std::max<std::int64_t>(1, (count + perPage - 1) / perPage);
    // A whole wheel can run to thousands of pages: the user says so first.
    if (pages > kAskPages
        && !AskYesNo(parent, FillWord(words.LangPrintPages, QString::number(pages)))) {
        return false;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    painter.setFont(printFont);
    const int viewHeight = painter.viewport().height();
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("frmPrinting"));
    progress.setWindowTitle(QStringLiteral("Ravolin"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButtonText(
        words.LangCancel.isEmpty() ? QStringLiteral("Cancel") : words.LangCancel);
    // Capped at INT_MAX because QProgressDialog takes an int.
    progress.setRange(0, static_cast<int>(std::min<std::int64_t>(pages, INT_MAX)));
    progress.setMinimumDuration(kProgressDelayMs);
    std::int64_t page = 1;
    const auto showPage = [&] {
        progress.setLabelText(
            FillWord(words.LangPrinting, QString::number(page), QString::number(pages)));
        progress.setValue(static_cast<int>(std::min<std::int64_t>(page - 1, INT_MAX)));
    };
    showPage();
    int y = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        // With y > 0, every page gets at least one line, even a line taller than the page. Cancel
        // is looked at only at these page breaks.
        if (y > 0 && y + lineHeight > viewHeight) {
            ++page;
            showPage();
            if (progress.wasCanceled()) {
                // Stop the job: what the printer has not taken yet is dropped.
                printer.abort();
                painter.end();
                return false;
            }
            printer.newPage();
            y = 0;
        }
        painter.drawText(0, y + ascent, line(i));
        y += lineHeight;
    }
    progress.setValue(progress.maximum());
    // True only when the painter ends the job without error.
    return painter.end();
}

bool PrintWheel(QWidget* parent, const AppState& st)
{
    // The lambda holds `st` by reference; it is used only while PrintLines runs.
    return PrintLines(parent, WheelPrintLineCount(st),
        [&st](std::int64_t i) { return WheelPrintLine(st, i); }, st.Words);
}

WaitCursor::WaitCursor(bool busy)
    : on_(busy)
{
    // The cursor is overridden only when busy, and the destructor restores it only then, so each
    // override is undone exactly once.
    if (on_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Let the window system show the cursor before the work holds the program.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

WaitCursor::~WaitCursor()
{
    if (on_) {
        QApplication::restoreOverrideCursor();
    }
}

QPushButton* MakeTicketButton(QWidget* parent, const char* name, const QString& text, int left,
    int top, int width, int height, int pixelSize)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(VerdanaFont(pixelSize));
    b->setGeometry(left, top, width, height);
    // Without auto-default, a focused button in a dialog does not become the one that Enter
    // presses.
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeNavyLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(VerdanaFont(13));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(pal);
    l->move(left, top);
    // Sized after the text and font are set, so the label fits its text.
    l->adjustSize();
    return l;
}

} // namespace rav
