/*
 * The tickets browser lists the .txt tickets of the ticket folder and shows the selected one a
 * page at a time. It can print the page, delete the ticket, check it against the chosen results,
 * or pass its path on. Each page comes from the reader's paging functions. SetPage keeps the keys
 * of the page's first and last lines, and Back and Forward find their place in the file again from
 * those keys, so only one page is held. Each activation rereads the folder and shows the first
 * ticket, unless it follows a message box or the printer dialog.
 */
#include "uniTickets.h"

#include "language/uniLanguage.h"
#include "model/uniIO.h"
#include "tickets/uniTicketFile.h"
#include "tickets/uniTicketWidgets.h"
#include "widgets/uniMessages.h"
#include "widgets/uniWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>

#include <algorithm>

namespace rav {

namespace {

// A ticket file this large (about a million lines) takes a noticeable time to
// read: the wait cursor shows meanwhile.
constexpr qint64 kBusyBytes = 40'000'000;

// Above 40,000,000 bytes, a paging action or a check shows the wait cursor.
bool BigFile(const QString& path)
{
    return FileSize(path) > kBusyBytes;
}

QString TwoDigits(int n)
{
    // Zero-padded to two digits: 7 gives "07", so the seventh selector is named cmb07.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Alphabetical, as the sorted list box keeps its names: without regard to case,
// ties by the exact bytes.
bool NameBefore(const QString& a, const QString& b)
{
    // Names are compared case-insensitively first. Only names that tie there are ordered by their
    // path bytes, which still gives a fixed order between names that differ only in case.
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c != 0) {
        return c < 0;
    }
    return PathBytes(a) < PathBytes(b);
}

} // namespace

TfrmTickets::TfrmTickets(AppState& state, QWidget* parent)
    : QDialog(parent)
    , st_(state)
{
    setObjectName(QStringLiteral("frmTickets"));
    setWindowTitle(QStringLiteral("Tickets"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(634, 457);
    SetBackground(this, kTicketWindowColor);

    shpOkvir_ = new QFrame(this);
    shpOkvir_->setObjectName(QStringLiteral("shpOkvir"));
    shpOkvir_->setStyleSheet(QStringLiteral(
        "QFrame#shpOkvir { border: 1px solid rgb(0,0,128); background: transparent; }"));
    shpOkvir_->setGeometry(2, 16, 57, 401);

    // One selector and one number label for each pair up to MaxPairs. Item index 0, 1, 2 stands
    // for 1, X, 2, the order in which ResultRow reads it back.
    for (int i = 0; i < MaxPairs; ++i) {
        auto* cmb = new QComboBox(this);
        cmb->setObjectName(QStringLiteral("cmb") + TwoDigits(i + 1));
        cmb->addItems({ QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2") });
        cmb->setCurrentIndex(0);
        cmb->setFont(VerdanaFont(11));
        cmb_[i] = cmb;
        auto* number = new QLabel(QString::number(i + 1), this);
        number->setObjectName(QStringLiteral("lblN") + TwoDigits(i + 1));
        number->setFont(VerdanaFont(11));
        number->adjustSize();
        lblN_[i] = number;
    }

    MakeNavyLabel(this, "Label1", QStringLiteral("Tickets"), 64, 16);
    lstTickets_ = new QListWidget(this);
    lstTickets_->setObjectName(QStringLiteral("lstTickets"));
    lstTickets_->setFont(VerdanaFont(13));
    lstTickets_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTickets_->setUniformItemSizes(true); // lays out 100,000 names at once
    lstTickets_->setGeometry(64, 32, 393, 81);

    MakeNavyLabel(this, "Label2", QStringLiteral("Combinations"), 64, 120);
    lines_ = new QStringListModel(this);
    lstLines_ = new QListView(this);
    lstLines_->setObjectName(QStringLiteral("lstLines"));
    lstLines_->setFont(FixedFont(16));
    lstLines_->setUniformItemSizes(true);
    lstLines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstLines_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLines_->setModel(lines_);
    lstLines_->setGeometry(64, 136, 393, 273);

    btnStart_ = MakeTicketButton(this, "btnStart", QStringLiteral("<<"), 112, 416, 33, 33, 16);
    btnBack_ = MakeTicketButton(this, "btnBack", QStringLiteral("<"), 168, 416, 33, 33, 16);
    btnForward_ = MakeTicketButton(this, "btnForward", QStringLiteral(">"), 312, 416, 33, 33, 16);
    btnForwardEnd_
        = MakeTicketButton(this, "btnForwardEnd", QStringLiteral(">>"), 368, 416, 33, 33, 16);
    btnPrint_ = MakeTicketButton(this, "btnPrint", QStringLiteral("Print"), 464, 32, 161, 33);
    btnDelete_ = MakeTicketButton(this, "btnDelete", QStringLiteral("Delete"), 464, 88, 161, 33);
    btnCheckW_
        = MakeTicketButton(this, "btnCheckW", QStringLiteral("Check Winnings"), 464, 144, 161, 33);
    btnClose_ = MakeTicketButton(this, "btnClose", QStringLiteral("Close"), 472, 416, 153, 33);
    btnGuarantee_
        = MakeTicketButton(this, "btnGuarantee", QStringLiteral("Guarantee"), 464, 200, 161, 33);
    // A hidden Copy button in the Guarantee button's place; the dialog keeps no pointer to it.
    QPushButton* copy
        = MakeTicketButton(this, "btnCopy", QStringLiteral("Copy"), 464, 200, 161, 33);
    copy->hide();

    // Receives the text of each page printed and is never shown.
    txtZaPrint_ = new QPlainTextEdit(this);
    txtZaPrint_->setObjectName(QStringLiteral("txtZaPrint"));
    txtZaPrint_->setFont(FixedFont(16));
    txtZaPrint_->hide();

    connect(lstTickets_, &QListWidget::itemClicked, this, [this] { lstTicketsClick(); });
    // Without the mouse check, a mouse pick would reach lstTicketsClick through both signals and
    // read the first page twice.
    connect(lstTickets_, &QListWidget::currentRowChanged, this, [this] {
        // A mouse pick is handled by its click; this one follows the keyboard.
        if ((QGuiApplication::mouseButtons() & Qt::LeftButton) == 0) {
            lstTicketsClick();
        }
    });
    connect(btnStart_, &QPushButton::clicked, this, &TfrmTickets::btnStartClick);
    connect(btnBack_, &QPushButton::clicked, this, &TfrmTickets::btnBackClick);
    connect(btnForward_, &QPushButton::clicked, this, &TfrmTickets::btnForwardClick);
    connect(btnForwardEnd_, &QPushButton::clicked, this, &TfrmTickets::btnForwardEndClick);
    connect(btnPrint_, &QPushButton::clicked, this, &TfrmTickets::btnPrintClick);
    connect(btnDelete_, &QPushButton::clicked, this, &TfrmTickets::btnDeleteClick);
    connect(btnCheckW_, &QPushButton::clicked, this, &TfrmTickets::btnCheckWClick);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmTickets::btnCloseClick);
    // Emitted only when a ticket is selected; the receiver gets the file path, not the shown name.
    connect(btnGuarantee_, &QPushButton::clicked, this, [this] {
        const QString path = SelectedTicketPath();
        if (!path.isEmpty()) {
            emit GuaranteeRequested(path);
        }
    });

    // Places the selectors for the current pair count; FormActivate does this again on every
    // activation.
    LayoutResultRow();
}

bool TfrmTickets::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        // A message box or the printer dialog closing over the browser is no
        // return from another of the program's windows: refreshing then would
        // show the box again for an unreadable ticket, or lose the page printed.
        const bool boxClosed = TakeMessageBoxClosedOver(this);
        // Taken and cleared here, so only the first activation after the print dialog is skipped.
        const bool printed = deactivatedByPrint_;
        deactivatedByPrint_ = false;
        if (!boxClosed && !printed) {
            FormActivate();
        }
    } else if (e->type() == QEvent::WindowDeactivate) {
        TakeMessageBoxClosedOver(this);
        // printing_ is true only inside btnPrintClick, so only a deactivation caused by its
        // dialogs marks the next activation.
        if (printing_) {
            deactivatedByPrint_ = true;
        }
    }
    return QDialog::event(e);
}

void TfrmTickets::FormActivate()
{
    // Every paging button starts enabled; ShowTicket, or the empty-list case below, then narrows
    // them.
    SetPaging(true, true, true, true);
    ClearPage();
    txtZaPrint_->clear();
    ListTickets();
    // The pair count may have changed in another window, so the selectors are laid out again.
    LayoutResultRow();

    if (lstTickets_->count() == 0) {
        // No ticket, no page: the paging buttons have nothing to act on.
        SetPaging(false, false, false, false);
        return;
    }
    {
        // Blocked so that setting the row fires no currentRowChanged; ShowTicket below reads the
        // first page exactly once.
        const QSignalBlocker block(lstTickets_);
        lstTickets_->setCurrentRow(0);
    }
    ShowTicket(0);
    lstTickets_->setFocus();
}

bool TfrmTickets::ListTickets()
{
    // A return to the browser (from Check Winnings, say) keeps the list when
    // the folder has not changed since it was read.
    const QString folder = TicketFolder(st_);
    const QByteArray stamp = FolderStamp(folder);
    // An empty stamp never counts as unchanged, so a folder that yields none is listed again on
    // every activation.
    if (folder == listedFolder_ && !stamp.isEmpty() && stamp == listedStamp_) {
        return false;
    }
    // Names compared without their extension: its four characters fold to themselves.
    QList<tListedName> entries = ListFolderNames(folder, QStringLiteral(".txt"));
    const auto before = [](const tListedName& a, const tListedName& b) {
        // Stems are compared, not whole names. As whole names, "a b.txt" would come before
        // "a.txt", because ' ' sorts before '.'. By stem, "a" comes first as the shorter prefix.
        const int c = QStringView(a.Folded).chopped(4).compare(QStringView(b.Folded).chopped(4));
        return c != 0 ? c < 0 : NameBefore(a.Name.chopped(4), b.Name.chopped(4));
    };
    // The listing's order by whole file names is mostly the order by names.
    if (!std::is_sorted(entries.begin(), entries.end(), before)) {
        std::stable_sort(entries.begin(), entries.end(), before);
    }
    const QSignalBlocker block(lstTickets_);
    lstTickets_->clear();
    QStringList shown;
    shown.reserve(entries.size());
    for (const tListedName& e : entries) {
        // Bytes that are no UTF-8 show as U+FFFD.
        shown.append(DisplayName(e.Name.chopped(4)));
    }
    // All names in one insertion: a folder of 100,000 tickets lists at once.
    lstTickets_->addItems(shown);
    // Only items whose file cannot be rebuilt as shown text plus ".txt" store their file name.
    // Examples are an extension such as ".TXT", or bytes that display differently.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The file is opened by its own name, whatever the case of its
        // extension and whatever bytes it holds (see TicketPathAt).
        const QString& fileName = entries[i].Name;
        if (!fileName.endsWith(QLatin1String(".txt"))
            || QStringView(shown[i]) != QStringView(fileName).chopped(4)) {
            lstTickets_->item(static_cast<int>(i))->setData(Qt::UserRole, fileName);
        }
    }
    // Remembered so that the next activation can skip an unchanged folder.
    listedFolder_ = folder;
    listedStamp_ = stamp;
    return true;
}

void TfrmTickets::LayoutResultRow()
{
    const int pairs = st_.CurrentPairs();
    // Every selector is placed; those past the game's pair count are hidden, so a game with more
    // pairs shows them again.
    for (int i = 1; i <= MaxPairs; ++i) {
        const int top = ResultSelectorTop(i, pairs);
        QComboBox* cmb = cmb_[i - 1];
        QLabel* label = lblN_[i - 1];
        cmb->setGeometry(24, top, 33, 22);
        label->move(ResultLabelLeft(i), top + 4);
        cmb->setVisible(i <= pairs);
        label->setVisible(i <= pairs);
    }
}

QString TfrmTickets::TicketPathAt(int index) const
{
    const QListWidgetItem* item = lstTickets_->item(index);
    if (item == nullptr) {
        return QString();
    }
    // A stored file name wins; without one, the file is the shown name plus ".txt".
    const QString fileName = item->data(Qt::UserRole).toString();
    return TicketFolder(st_)
        + (fileName.isEmpty() ? item->text() + QStringLiteral(".txt") : fileName);
}

QString TfrmTickets::SelectedTicketPath() const
{
    // Empty when nothing is selected; every caller returns early on an empty path.
    const QList<QListWidgetItem*> selected = lstTickets_->selectedItems();
    if (selected.isEmpty()) {
        return QString();
    }
    return TicketPathAt(lstTickets_->row(selected.first()));
}

void TfrmTickets::SetPage(const TicketPage& page)
{
    // Page bytes are decoded with the code page of the current language.
    const CodePage cp = LanguageCodePage(st_.LanguageName);
    QStringList lines;
    lines.reserve(page.Lines.size());
    for (const QByteArray& line : page.Lines) {
        lines.append(DecodeBytes(line, cp));
    }
    lines_->setStringList(lines);
    lstLines_->scrollToTop();
    // These keys are what Back and Forward look for in the file next.
    firstKey_ = page.FirstKey;
    lastKey_ = page.LastKey;
}

void TfrmTickets::ClearPage()
{
    // The keys are reset together with the lines, so any paging action must copy its key before
    // calling this.
    lines_->setStringList({});
    firstKey_ = tLineKey{};
    lastKey_ = tLineKey{};
}

void TfrmTickets::SetPaging(bool start, bool back, bool forward, bool forwardEnd)
{
    btnStart_->setEnabled(start);
    btnBack_->setEnabled(back);
    btnForward_->setEnabled(forward);
    btnForwardEnd_->setEnabled(forwardEnd);
}

void TfrmTickets::ShowTicket(int index)
{
    // Cleared before reading, so a read that raises leaves an empty page rather than the previous
    // ticket's lines.
    ClearPage();
    const QString path = TicketPathAt(index);
    if (path.isEmpty()) {
        return;
    }
    Guarded(this, [&] {
        const TicketPage page = ReadFirstPage(path);
        // The first page has nothing before it: Start and Back stay off, and Forward and End
        // follow More.
        SetPage(page);
        // A first page that ends exactly at the end of the file has nothing after it.
        SetPaging(false, false, page.More, page.More);
    });
}

void TfrmTickets::lstTicketsClick()
{
    const QList<QListWidgetItem*> selected = lstTickets_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    ShowTicket(lstTickets_->row(selected.first()));
}

void TfrmTickets::btnStartClick()
{
    // Start reads the selected ticket's first page again, as a fresh pick does.
    lstTicketsClick();
}

void TfrmTickets::btnForwardClick()
{
    const QString path = SelectedTicketPath();
    const int rows = lines_->rowCount();
    // With no page shown, there is no last key to page from.
    if (path.isEmpty() || rows == 0) {
        return;
    }
    // Copied because ClearPage below resets lastKey_.
    const tLineKey last = lastKey_;
    ClearPage();
    Guarded(this, [&] {
        WaitCursor wait(BigFile(path));
        const TicketPage page = ReadNextPage(path, last);
        SetPage(page);
        // A page before this one now exists, so Start and Back turn on; Forward and End follow
        // More.
        SetPaging(true, true, page.More, page.More);
    });
}

void TfrmTickets::btnForwardEndClick()
{
    const QString path = SelectedTicketPath();
    if (path.isEmpty()) {
        return;
    }
    ClearPage();
    Guarded(this, [&] {
        WaitCursor wait(BigFile(path));
        const TicketPage page = ReadLastPage(path);
        SetPage(page);
        SetPaging(true, page.FirstLine > 1, false, false);
    });
}

void TfrmTickets::btnBackClick()
{
    const QString path = SelectedTicketPath();
    if (path.isEmpty() || lines_->rowCount() == 0) {
        return;
    }
    // Copied because ClearPage below resets firstKey_.
    const tLineKey first = firstKey_;
    ClearPage();
    Guarded(this, [&] {
        WaitCursor wait(BigFile(path));
        const TicketPage page = ReadPreviousPage(path, first);
        SetPage(page);
        SetPaging(true, page.FirstLine > 1, true, true);
    });
}

void TfrmTickets::btnDeleteClick()
{
    const QList<QListWidgetItem*> selected = lstTickets_->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.first();
    // The ticket goes to the desktop's trash, from where a wrong click can be
    // undone. Where there is no trash, or the trash cannot take the name's bytes,
    // the file would be gone for good: ask first. A failure to delete is not reported.
    const QString path = TicketPathAt(lstTickets_->row(item));
    // A listed file that no longer exists is only dropped from the list. When the move to the
    // trash fails, answering No keeps both the file and its item.
    if (EntryExists(path) && !MoveToTrash(path)) {
        if (!AskYesNo(this, FillWord(st_.Words.LangDeleteTicket, item->text()))) {
            return;
        }
        RemoveFile(path);
    }
    // Clearing the stamp makes the next ListTickets read the folder again, whatever its stamp.
    listedStamp_.clear();
    {
        const QSignalBlocker block(lstTickets_);
        // takeItem gives the item up, so it is deleted here; blocking the signals keeps the row
        // change from reading a page.
        delete lstTickets_->takeItem(lstTickets_->row(item));
    }
    if (lstTickets_->count() > 0) {
        {
            const QSignalBlocker block(lstTickets_);
            lstTickets_->setCurrentRow(0);
        }
        ShowTicket(0);
    } else {
        ClearPage();
        SetPaging(false, false, false, false);
    }
}

void TfrmTickets::btnPrintClick()
{
    // Prints the lines of the page shown, not the whole ticket file.
    const QStringList lines = Lines();
    txtZaPrint_->clear();
    txtZaPrint_->setPlainText(lines.join(QLatin1Char('\n')));
    // Lets event() skip the refresh when the printer or page-count dialog closes over the window.
    printing_ = true;
    Guarded(this, [&] {
        PrintLines(this, lines.size(),
            [&lines](std::int64_t i) { return lines.at(static_cast<qsizetype>(i)); }, st_.Words);
    });
    printing_ = false;
}

void TfrmTickets::btnCheckWClick()
{
    // Read before the path check. Entries past the pair count are filled too, but CheckTicket is
    // given `pairs`.
    const tResultRow results = ResultRow();
    const QString path = SelectedTicketPath();
    if (path.isEmpty()) {
        return;
    }
    const int pairs = st_.CurrentPairs();
    tHitTable table{};
    // Guarded's result decides the emit: a check that did not finish sends no table.
    const bool checked = Guarded(this, [&] {
        WaitCursor wait(BigFile(path));
        table = CheckTicket(path, results, pairs);
    });
    if (!checked) {
        return;
    }
    // Receivers get the table as lines, from `pairs` hits down to 0.
    emit ticketChecked(HitTableLines(table, pairs));
}

void TfrmTickets::btnCloseClick()
{
    close();
}

tResultRow TfrmTickets::ResultRow() const
{
    static constexpr char kOutcome[3] = { '1', 'X', '2' };
    tResultRow row{};
    for (int i = 1; i <= MaxPairs; ++i) {
        const int chosen = cmb_[i - 1]->currentIndex();
        // An index outside 0..2, such as -1 for a selector with no current item, gives a blank;
        // entry 0 stays zero.
        row[static_cast<std::size_t>(i)] = chosen >= 0 && chosen < 3 ? kOutcome[chosen] : ' ';
    }
    return row;
}

QStringList TfrmTickets::Lines() const
{
    // The decoded lines of the page shown, as printed by btnPrintClick.
    return lines_->stringList();
}

QStringList TfrmTickets::TicketNames() const
{
    QStringList names;
    // The shown names, without their extension, in list order.
    for (int i = 0; i < lstTickets_->count(); ++i) {
        names.append(lstTickets_->item(i)->text());
    }
    return names;
}

} // namespace rav
