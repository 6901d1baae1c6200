/*
 * A dialog that measures what a set of combinations guarantees over all results its marks allow,
 * and shows the hit table, the level table and the listed holes. Load() keeps only a pointer to
 * the rows: it points into the caller's memory or into ticketRows_, so every path that replaces
 * the rows calls StopWorker() first. Small spaces (at most kQuietResults results) are measured at
 * once on the GUI thread. Larger ones run in a QThread that reads cancel_ and writes permille_ and
 * workerReport_, while a 50 ms timer copies permille_ into the progress bar. WorkFinished() moves
 * the report into report_ and redraws it through ShowReport().
 */
#include "tickets/uniGuarantee.h"

#include "mainwindow/uniMessages.h"
#include "mainwindow/uniWidgets.h"
#include "model/uniIO.h"
#include "tickets/uniTicketFile.h"
#include "tickets/uniTicketSystem.h"
#include "tickets/uniTicketWidgets.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

namespace rav {

namespace {

const QColor kNavy(0, 0, 128);
// Cap on the holes listed, passed as MaxHoles; the report's HoleCount can exceed it, which is why
// ShowReport() compares it with the listed count.
constexpr std::size_t kListedHoles = 1000;

// A word of the current language, or the English one before a language is applied.
QString Word(const QString& word, const char* english)
{
    // An empty word falls back to the English literal, so the dialog has text before st_.Words
    // holds a language.
    return word.isEmpty() ? QString::fromLatin1(english) : word;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                  int pixels, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(VerdanaFont(pixels, bold));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    l->setPalette(pal);
    l->setGeometry(geometry);
    return l;
}

QTableWidget* MakeTable(QWidget* parent, const char* name, QRect geometry)
{
    auto* t = new QTableWidget(0, 3, parent);
    t->setObjectName(QLatin1String(name));
    t->setFont(VerdanaFont(12));
    t->setGeometry(geometry);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(18);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString Number(std::uint64_t n)
{
    return QString::number(n);
}

} // namespace

// texts[0..2] are the minimums for 1, X and 2, and texts[3..5] the maximums, trimmed first. A
// minimum that does not parse becomes 0 and a maximum that does not parse becomes pairs. Example
// with pairs 13 and texts {"2", "", "x", " 5 ", "", ""}: Min {2, 0, 0}, Max {5, 13, 13}.
tCountBounds BoundsOfTexts(const ConditionTexts& texts, int pairs)
{
    tCountBounds b;
    for (std::size_t o = 0; o < 3; ++o) {
        bool ok = false;
        const int lo = texts[o].trimmed().toInt(&ok);
        b.Min[o] = ok ? lo : 0;
        const int hi = texts[o + 3].trimmed().toInt(&ok);
        b.Max[o] = ok ? hi : pairs;
    }
    return b;
}

TfrmGuarantee::TfrmGuarantee(AppState& state, QWidget* parent)
    : QDialog(parent)
    , st_(state)
{
    setObjectName(QStringLiteral("frmGuarantee"));
    setWindowTitle(QStringLiteral("Guarantee"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(640, 566);
    SetBackground(this, kTicketWindowColor);
    BuildTexts();
    BuildBounds();
    BuildTables();
    BuildButtons();
    // While a count runs, this timer copies the worker's progress (0..1000) into the bar every 50
    // ms; the worker never touches the widget itself.
    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, [this] { prBar_->setValue(permille_.load()); });
}

TfrmGuarantee::~TfrmGuarantee()
{
    // The thread reads rows_ and writes fields of this dialog, so it must be stopped and joined
    // before they go away.
    StopWorker();
}

void TfrmGuarantee::BuildTexts()
{
    lblSystem_ = MakeLabel(this, "lblSystem", QString(), QRect(16, 8, 608, 18), 13);
    lblSpace_ = MakeLabel(this, "lblSpace", QString(), QRect(16, 28, 608, 18), 13);
    lblGuaranteed_ = MakeLabel(this, "lblGuaranteed", QString(), QRect(16, 50, 608, 20), 13, true);
}

void TfrmGuarantee::BuildBounds()
{
    static const char* const kOutcomes[3] = { "1", "X", "2" };
    static const char* const kMinNames[3] = { "edtMin1", "edtMinX", "edtMin2" };
    static const char* const kMaxNames[3] = { "edtMax1", "edtMaxX", "edtMax2" };
    static const char* const kHeadNames[3] = { "lblOutcome1", "lblOutcomeX", "lblOutcome2" };
    MakeLabel(this, "lblBoundMin", QStringLiteral("At least"), QRect(16, 102, 110, 18), 12);
    MakeLabel(this, "lblBoundMax", QStringLiteral("At most"), QRect(16, 130, 110, 18), 12);
    for (std::size_t o = 0; o < 3; ++o) {
        // The columns for 1, X and 2 stand at x = 130, 180 and 230; the minimum row is at y = 100
        // and the maximum row at y = 128.
        const int left = 130 + static_cast<int>(o) * 50;
        auto* head = MakeLabel(this, kHeadNames[o], QLatin1String(kOutcomes[o]),
                               QRect(left, 80, 40, 18), 12, true);
        head->setAlignment(Qt::AlignCenter);
        for (int row = 0; row < 2; ++row) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(row == 0 ? kMinNames[o] : kMaxNames[o]));
            e->setFont(VerdanaFont(12));
            e->setMaxLength(2);
            // Each box takes 0..MaxPairs in at most two digits; an empty box is read later as the
            // default in Options().
            e->setValidator(new QIntValidator(0, MaxPairs, e));
            e->setAlignment(Qt::AlignCenter);
            e->setGeometry(left, 100 + row * 28, 40, 22);
            (row == 0 ? edtMin_ : edtMax_)[o] = e;
        }
    }
    chkBounds_ = new QCheckBox(QStringLiteral("Only results within these bounds"), this);
    chkBounds_->setObjectName(QStringLiteral("chkBounds"));
    chkBounds_->setFont(VerdanaFont(12));
    chkBounds_->setGeometry(290, 100, 334, 22);
    // Toggling recounts at once, through btnCountClick(), which does nothing while a count runs;
    // SetBounds() blocks this signal.
    connect(chkBounds_, &QCheckBox::toggled, this, [this] { btnCountClick(); });
}

void TfrmGuarantee::BuildTables()
{
    MakeLabel(this, "lblHitTable", QStringLiteral("Best hits of every result"),
              QRect(16, 164, 300, 18), 12);
    lstHits_ = MakeTable(this, "lstHits", QRect(16, 184, 300, 200));
    MakeLabel(this, "lblLevels", QStringLiteral("Combinations with that many hits or more"),
              QRect(330, 164, 300, 18), 12);
    lstLevels_ = MakeTable(this, "lstLevels", QRect(330, 184, 294, 100));
    lblHoles_ = MakeLabel(this, "lblHoles", QString(), QRect(16, 394, 608, 18), 12);
    lstHoles_ = new QListWidget(this);
    lstHoles_->setObjectName(QStringLiteral("lstHoles"));
    lstHoles_->setFont(FixedFont(14));
    lstHoles_->setUniformItemSizes(true);
    lstHoles_->setGeometry(16, 414, 608, 102);
}

void TfrmGuarantee::BuildButtons()
{
    btnCount_ = MakeTicketButton(this, "btnCount", QStringLiteral("Count"), 290, 126, 120, 26);
    prBar_ = new QProgressBar(this);
    prBar_->setObjectName(QStringLiteral("prBar"));
    // The range matches permille_, which the worker sets to the done fraction times 1000.
    prBar_->setRange(0, 1000);
    prBar_->setTextVisible(false);
    prBar_->setGeometry(16, 528, 384, 24);
    prBar_->hide();
    btnCancel_ = MakeTicketButton(this, "btnCancel", QStringLiteral("Cancel"), 412, 524, 100, 33);
    btnCancel_->hide();
    btnClose_ = MakeTicketButton(this, "btnClose", QStringLiteral("Close"), 524, 524, 100, 33);
    connect(btnCount_, &QPushButton::clicked, this, &TfrmGuarantee::btnCountClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmGuarantee::btnCancelClick);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmGuarantee::btnCloseClick);
}

void TfrmGuarantee::SetSystem(int pairs, const tCombination* rows, std::size_t count)
{
    // The worker may still be reading rows_, which can point into ticketRows_, so it is joined
    // before ticketRows_ is freed; shrink_to_fit also gives back the memory.
    StopWorker();
    ticketRows_.clear();
    ticketRows_.shrink_to_fit();
    Load(pairs, rows, count);
}

bool TfrmGuarantee::SetTicket(const QString& path)
{
    // Clearing first means that a failed read leaves an empty system shown rather than the
    // previous one.
    SetSystem(0, nullptr, 0);
    tTicketSystem system;
    tTicketSystemRead read;
    const bool readable = Guarded(this, [&] {
        // The wait cursor is shown only for files larger than kBusyLines * 16 bytes.
        WaitCursor wait(QFileInfo(path).size() > kBusyLines * 16);
        read = ReadTicketSystem(path, system);
    });
    if (!readable) {
        return false;
    }
    if (!read.Ok) {
        const QString name = QFileInfo(path).fileName();
        ShowErrorBox(this, read.Line > 0
                               ? QStringLiteral("%1, line %2: %3").arg(name).arg(read.Line).arg(read.Error)
                               : QStringLiteral("%1: %2").arg(name, read.Error));
        return false;
    }
    // The dialog takes ownership of the rows, and rows_ then points into ticketRows_ until the
    // next SetSystem() or SetTicket().
    ticketRows_ = std::move(system.Rows);
    Load(system.Pairs, ticketRows_.data(), ticketRows_.size());
    return true;
}

void TfrmGuarantee::Load(int pairs, const tCombination* rows, std::size_t count)
{
    pairs_ = pairs;
    rows_ = rows;
    // A null rows pointer counts as no rows, whatever count says.
    count_ = rows ? count : 0;
    space_ = SpaceOfRows(pairs_, rows_, count_);
    // The old report is dropped so that nothing from the previous system is shown. pending_ marks
    // a count as due: small spaces are counted here, and larger ones wait for showEvent() or the
    // Count button.
    report_ = tGuaranteeReport{};
    ShowReport();
    pending_ = true;
    if (space_.Results() <= kQuietResults) {
        Start();
    }
}

void TfrmGuarantee::SetBounds(const tCountBounds& bounds, bool use)
{
    for (std::size_t o = 0; o < 3; ++o) {
        edtMin_[o]->setText(QString::number(bounds.Min[o]));
        // Maximums are clamped to MaxPairs, the most the editors' validators accept.
        edtMax_[o]->setText(QString::number(std::min(bounds.Max[o], MaxPairs)));
    }
    const QSignalBlocker quiet(chkBounds_);
    chkBounds_->setChecked(use);
    // When the dialog is hidden or busy, pending_ stays set and the count is started by the next
    // showEvent().
    pending_ = true;
    if (isVisible() && !Busy()) {
        Start();
    }
}

// Unlike BoundsOfTexts(), an empty or unparsable maximum becomes MaxPairs rather than the system's
// pair count.
tGuaranteeOptions TfrmGuarantee::Options() const
{
    tGuaranteeOptions o;
    o.MaxHoles = kListedHoles;
    o.UseBounds = chkBounds_->isChecked();
    for (std::size_t k = 0; k < 3; ++k) {
        bool ok = false;
        const int lo = edtMin_[k]->text().toInt(&ok);
        o.Bounds.Min[k] = ok ? lo : 0;
        const int hi = edtMax_[k]->text().toInt(&ok);
        o.Bounds.Max[k] = ok ? hi : MaxPairs;
    }
    return o;
}

void TfrmGuarantee::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Button texts and labels are set again on every show, so a language applied while the dialog
    // was hidden appears.
    btnCancel_->setText(Word(st_.Words.LangCancel, "Cancel"));
    btnClose_->setText(Word(st_.Words.LangClose, "Close"));
    ShowSpace();
    ShowReport();
    if (pending_ && !Busy()) {
        // Starting from a zero timer lets the dialog appear before a count that may block the GUI
        // thread. The conditions are checked again because a count may have started, or the
        // pending flag been cleared, before the timer fires.
        QTimer::singleShot(0, this, [this] {
            if (pending_ && !Busy()) {
                Start();
            }
        });
    }
}

void TfrmGuarantee::btnCountClick()
{
    if (!Busy()) {
        Start();
    }
}

void TfrmGuarantee::btnCancelClick()
{
    // This only raises the flag that the worker reads through control.Cancel; the GUI is reset in
    // WorkFinished() once the thread ends.
    cancel_ = true;
}

void TfrmGuarantee::btnCloseClick()
{
    close();
}

void TfrmGuarantee::reject()
{
    // Closing through Escape or the title bar joins the worker first.
    StopWorker();
    QDialog::reject();
}

void TfrmGuarantee::Start()
{
    pending_ = false;
    const tGuaranteeOptions options = Options();
    // Quiet spaces are measured on the GUI thread, with no progress bar and no cancel.
    if (space_.Results() <= kQuietResults) {
        report_ = MeasureGuarantee(pairs_, rows_, count_, options);
        ShowReport();
        emit Counted();
        return;
    }
    cancel_ = false;
    permille_ = 0;
    prBar_->setValue(0);
    prBar_->show();
    btnCancel_->show();
    // Count and the bounds box are disabled so that no second count can start while the worker
    // runs.
    btnCount_->setEnabled(false);
    chkBounds_->setEnabled(false);
    lblGuaranteed_->clear();
    // options is captured by value; workerReport_ is read only in WorkFinished(), after the thread
    // has ended.
    worker_ = QThread::create([this, options] {
        tWorkControl control;
        control.Cancel = &cancel_;
        // A fraction of 0.4567 becomes a permille of 456.
        control.Progress = [this](double f) { permille_ = static_cast<int>(f * 1000); };
        workerReport_ = MeasureGuarantee(pairs_, rows_, count_, options, control);
    });
    // finished is emitted on the worker thread, so this connection delivers WorkFinished() on the
    // GUI thread.
    connect(worker_, &QThread::finished, this, &TfrmGuarantee::WorkFinished);
    worker_->start();
    poll_->start();
}

void TfrmGuarantee::WorkFinished()
{
    // StopWorker() calls this directly, and the finished signal can still arrive afterwards; that
    // second call finds worker_ null and returns.
    if (worker_ == nullptr) {
        return;
    }
    // Joining before deleting the QThread makes sure workerReport_ is no longer being written when
    // it is moved.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    poll_->stop();
    prBar_->hide();
    btnCancel_->hide();
    btnCount_->setEnabled(true);
    chkBounds_->setEnabled(true);
    report_ = std::move(workerReport_);
    workerReport_ = tGuaranteeReport{};
    ShowReport();
    emit Counted();
}

void TfrmGuarantee::StopWorker()
{
    if (worker_ == nullptr) {
        return;
    }
    // The count is cancelled and finished synchronously, so that on return no thread uses rows_
    // and the controls are usable again. WorkFinished() still shows the report the cancelled
    // measurement returned and emits Counted().
    cancel_ = true;
    worker_->wait();
    WorkFinished();
}

void TfrmGuarantee::ShowSpace()
{
    const tUiWords& w = st_.Words;
    lblSystem_->setText(Word(w.LangGuaranteeSystem, "%1 pairs, %2 combinations")
                            .arg(pairs_)
                            .arg(Number(count_)));
    // Pairs are counted by how many outcomes are marked; Marks is indexed 1..Pairs. Example: 13
    // pairs with 2 triples and 3 doubles give kinds[3] = 2, kinds[2] = 3 and kinds[1] = 8, when
    // every other pair has one mark.
    std::array<int, 4> kinds{};
    for (int p = 1; p <= space_.Pairs; ++p) {
        ++kinds[space_.Marks[static_cast<std::size_t>(p)].Count];
    }
    lblSpace_->setText(Word(w.LangGuaranteeSpace, "%1 triples, %2 doubles, %3 singles: %4 results")
                           .arg(kinds[3])
                           .arg(kinds[2])
                           .arg(kinds[1])
                           .arg(Number(space_.Results())));
}

void TfrmGuarantee::ShowReport()
{
    const tUiWords& w = st_.Words;
    const tGuaranteeReport& r = report_;
    // Headers are set on every redraw so that they follow the current language.
    lstHits_->setHorizontalHeaderLabels({ Word(w.LangColumnHits, "Hits"),
                                          Word(w.LangColumnResults, "Results"),
                                          Word(w.LangColumnShare, "Share") });
    lstLevels_->setHorizontalHeaderLabels({ Word(w.LangColumnOrMore, "Hits or more"),
                                            Word(w.LangColumnLeast, "Least"),
                                            Word(w.LangColumnAverage, "Average") });
    lstHits_->setRowCount(0);
    lstLevels_->setRowCount(0);
    lstHoles_->clear();
    lblHoles_->clear();
    lblGuaranteed_->clear();
    // ShowSpace() rewrites lblSpace_, so the "within the bounds" part below is added once per
    // redraw instead of piling up.
    ShowSpace();
    // Only a finished report with results fills the tables; for any other report they stay empty.
    if (r.Status != tGuaranteeStatus::Done || r.Space.Results() == 0) {
        return;
    }
    if (r.UsedBounds) {
        lblSpace_->setText(lblSpace_->text() + QStringLiteral("; ")
                           + Word(w.LangGuaranteeWithin, "%1 of them within the bounds")
                                 .arg(Number(r.Results)));
    }
    if (r.Results == 0) {
        lblGuaranteed_->setText(Word(w.LangNoResult, "No result lies within these bounds."));
        return;
    }
    lblGuaranteed_->setText(
        (r.UsedBounds ? Word(w.LangGuaranteedBounds, "Guaranteed: %1 of %2 when every result "
                                                     "lies within the marks and the bounds")
                      : Word(w.LangGuaranteedMarks,
                             "Guaranteed: %1 of %2 when every result lies within the marks"))
            .arg(r.Guaranteed)
            .arg(r.Pairs));
    // Rows run from the most hits down: with 13 pairs, row 0 shows 13 hits and row 13 shows 0. The
    // share is n / Results: 37 of 1200 results gives "3.08 %".
    lstHits_->setRowCount(r.Pairs + 1);
    for (int h = r.Pairs; h >= 0; --h) {
        const int row = r.Pairs - h;
        const std::uint64_t n = r.ResultsByHits[static_cast<std::size_t>(h)];
        lstHits_->setItem(row, 0, Cell(QString::number(h)));
        lstHits_->setItem(row, 1, Cell(Number(n)));
        lstHits_->setItem(row, 2,
                          Cell(QString::number(100.0 * static_cast<double>(n)
                                                   / static_cast<double>(r.Results),
                                               'f', 2)
                               + QStringLiteral(" %")));
    }
    lstLevels_->setRowCount(static_cast<int>(r.Levels.size()));
    for (std::size_t k = 0; k < r.Levels.size(); ++k) {
        const tLevelRow& level = r.Levels[k];
        lstLevels_->setItem(static_cast<int>(k), 0, Cell(QString::number(level.Hits)));
        lstLevels_->setItem(static_cast<int>(k), 1, Cell(Number(level.Least)));
        lstLevels_->setItem(static_cast<int>(k), 2, Cell(QString::number(level.Average, 'f', 2)));
    }
    QString holes = Word(w.LangHoles, "Holes: %1 results with %2 hits")
                        .arg(Number(r.HoleCount))
                        .arg(r.Guaranteed);
    // When more holes exist than the kListedHoles that were kept, the label says how many are
    // listed.
    if (r.HoleCount > r.Holes.size()) {
        holes += QLatin1Char(' ')
            + Word(w.LangHolesListed, "(the first %1 listed)").arg(Number(r.Holes.size()));
    }
    lblHoles_->setText(holes);
    // The width is taken from the number of listed holes, and the numbers passed to TicketLine
    // start at 1.
    const int width = DecimalDigits(static_cast<std::int64_t>(r.Holes.size()));
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(r.Holes.size()));
    for (std::size_t i = 0; i < r.Holes.size(); ++i) {
        lines.append(QString::fromLatin1(
            TicketLine(r.Holes[i], static_cast<std::int64_t>(i + 1), width, r.Pairs)));
    }
    lstHoles_->addItems(lines);
}

} // namespace rav
