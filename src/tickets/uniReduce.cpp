/*
 * A dialog that runs ReduceSystem on a std::thread over the viewer's wheel, using the chosen
 * level, row source and effort. The worker writes its result into pending_ and posts progress and
 * completion back to the GUI thread as queued calls. Each run carries a generation number, and
 * calls from a run that has since been abandoned are dropped. Finished joins the thread and moves
 * pending_ into result_. Use hands the rows to UseReducedWheel and emits WheelReplaced. stop_ is
 * the flag passed to ReduceSystem to end a run early; closing the dialog or destroying it sets
 * this flag and joins the thread.
 */
#include "tickets/uniReduce.h"

#include "widgets/uniMessages.h"
#include "widgets/uniWidgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace rav {

namespace {

const QColor kReduceColor(236, 236, 221);
// The effort choices: about 5 s, 30 s and 5 minutes.
constexpr double kEffortSeconds[3] = {5, 30, 300};

template <class T> T* Named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    w->setFont(VerdanaFont(13));
    return w;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title, QRect geometry)
{
    auto* g = Named(new QGroupBox(title, parent), name);
    g->setGeometry(geometry);
    return g;
}

QRadioButton* Radio(QGroupBox* group, const char* name, const QString& text, int row)
{
    auto* r = Named(new QRadioButton(text, group), name);
    // The buttons stack 24 pixels apart: row 0 sits at y 22 and row 2 at y 70, each 20 pixels
    // narrower than the group.
    r->setGeometry(12, 22 + 24 * row, group->width() - 20, 22);
    return r;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* l = Named(new QLabel(text, parent), name);
    l->setGeometry(geometry);
    return l;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int left)
{
    auto* b = Named(new QPushButton(text, parent), name);
    // All four buttons share one row at y 228; only their left edge differs.
    b->setGeometry(left, 228, 97, 25);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmReduce::TfrmReduce(AppState& state, QWidget* parent)
    : QDialog(parent)
    , st_(state)
{
    setObjectName(QStringLiteral("frmReduce"));
    setWindowTitle(QStringLiteral("Reduce"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(460, 266);
    SetBackground(this, kReduceColor);

    QGroupBox* level = Group(this, "grpLevel", QStringLiteral("Level"), QRect(16, 8, 180, 100));
    static constexpr const char* kLevelNames[3] = {"radLevel1", "radLevel2", "radLevel3"};
    for (int k = 0; k < 3; ++k) {
        radLevel_[k] = Radio(level, kLevelNames[k], QString(), k);
    }
    radLevel_[0]->setChecked(true);

    QGroupBox* centres =
        Group(this, "grpCentres", QStringLiteral("Rows from"), QRect(208, 8, 236, 100));
    radAny_ = Radio(centres, "radAny", QStringLiteral("Any within the marks"), 0);
    radOwn_ = Radio(centres, "radOwn", QStringLiteral("Only this system's"), 1);
    radAny_->setChecked(true);

    QGroupBox* effort = Group(this, "grpEffort", QStringLiteral("Effort"), QRect(16, 116, 180, 100));
    radEffort_[0] = Radio(effort, "radQuick", QStringLiteral("About 5 seconds"), 0);
    radEffort_[1] = Radio(effort, "radMedium", QStringLiteral("About 30 seconds"), 1);
    radEffort_[2] = Radio(effort, "radLong", QStringLiteral("About 5 minutes"), 2);
    radEffort_[0]->setChecked(true);

    Label(this, "lblBest", QStringLiteral("Best so far"), QRect(216, 128, 130, 22));
    Label(this, "lblLeft", QStringLiteral("Left to cover"), QRect(216, 156, 130, 22));
    Label(this, "lblTime", QStringLiteral("Time"), QRect(216, 184, 130, 22));
    lblBestValue_ = Label(this, "lblBestValue", QString(), QRect(350, 128, 94, 22));
    lblLeftValue_ = Label(this, "lblLeftValue", QString(), QRect(350, 156, 94, 22));
    lblTimeValue_ = Label(this, "lblTimeValue", QString(), QRect(350, 184, 94, 22));
    for (QLabel* value : {lblBestValue_, lblLeftValue_, lblTimeValue_}) {
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    btnStart_ = Button(this, "btnStart", QStringLiteral("Start"), 16);
    btnStop_ = Button(this, "btnStop", QStringLiteral("Stop"), 124);
    btnUse_ = Button(this, "btnUse", QStringLiteral("Use"), 232);
    btnCancel_ = Button(this, "btnCancel", QStringLiteral("Cancel"), 347);
    connect(btnStart_, &QPushButton::clicked, this, &TfrmReduce::btnStartClick);
    connect(btnStop_, &QPushButton::clicked, this, &TfrmReduce::btnStopClick);
    connect(btnUse_, &QPushButton::clicked, this, &TfrmReduce::btnUseClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmReduce::btnCancelClick);
    SetRunning(false);
}

TfrmReduce::~TfrmReduce()
{
    // Joining here ensures the thread never outlives the members it writes to (pending_, stop_).
    StopWorker();
}

void TfrmReduce::showEvent(QShowEvent* event)
{
    for (int k = 0; k < 3; ++k) {
        // Captions and the Cancel text are set on every showing, so they follow the language in
        // force at that time.
        radLevel_[k]->setText(GuaranteeCaption(st_, k + 1));
    }
    if (!st_.Words.LangCancel.isEmpty()) {
        btnCancel_->setText(st_.Words.LangCancel);
    }
    // Each showing starts clean: a result from an earlier showing cannot be used, because Use
    // requires result_.
    result_.reset();
    lblBestValue_->clear();
    lblLeftValue_->clear();
    lblTimeValue_->clear();
    SetRunning(false);
    QDialog::showEvent(event);
}

void TfrmReduce::SetRunning(bool running)
{
    btnStart_->setEnabled(!running);
    btnStop_->setEnabled(running);
    // Use is enabled only for a finished run that succeeded and found something smaller than the
    // system.
    btnUse_->setEnabled(!running && result_ && result_->Ok && !result_->NothingSmaller);
    // The three group boxes, reached through their radios' parents, are locked while a run is
    // going, so the options cannot change under it.
    for (QWidget* w : {static_cast<QWidget*>(radLevel_[0]->parentWidget()),
                       static_cast<QWidget*>(radAny_->parentWidget()),
                       static_cast<QWidget*>(radEffort_[0]->parentWidget())}) {
        w->setEnabled(!running);
    }
}

void TfrmReduce::btnStartClick()
{
    if (Running()) {
        return;
    }
    tReduceOptions options;
    // If no button in a row is checked, that option keeps its tReduceOptions default.
    for (int k = 0; k < 3; ++k) {
        if (radLevel_[k]->isChecked()) {
            options.Level = k + 1;
        }
        if (radEffort_[k]->isChecked()) {
            options.Seconds = kEffortSeconds[k];
        }
    }
    options.OwnCentres = radOwn_->isChecked();
    options.ProgramFolder = st_.ProgramFolder;

    // The viewer's wheel is read in place: the dialog is modal over the viewer,
    // so nothing changes it while the work runs.
    const int pairs = st_.CurrentPairs();
    // A negative combination count is treated as an empty wheel.
    const std::size_t count = static_cast<std::size_t>(std::max(st_.CombinationCount, 0));
    // The wheel's rows start at index 1 of CombinationList; an empty wheel passes a null pointer
    // with count 0.
    const tCombination* rows = count > 0 ? st_.CombinationList.Data() + 1 : nullptr;

    result_.reset();
    pending_ = std::make_unique<tReduceResult>();
    stop_ = false;
    // The run's number is captured by every callback; reject bumps generation_ so that calls still
    // queued from this run find it stale.
    const unsigned run = ++generation_;
    // The worker writes through this raw pointer. pending_ is released only after a join, in
    // Finished or in reject, so the target outlives the write.
    tReduceResult* out = pending_.get();
    worker_ = std::thread([this, run, out, pairs, rows, count, options] {
        *out = ReduceSystem(
            pairs, rows, count, options,
            [this, run](const tReduceProgress& p) {
                // Progress arrives on the worker thread. p is copied into a queued call so that
                // the labels are only touched on the GUI thread.
                QMetaObject::invokeMethod(
                    this,
                    [this, run, p] {
                        if (run == generation_) {
                            ShowProgress(p);
                        }
                    },
                    Qt::QueuedConnection);
            },
            &stop_);
        // Posted only after ReduceSystem has returned and *out is written, so Finished reads a
        // complete result.
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run == generation_) {
                    Finished();
                }
            },
            Qt::QueuedConnection);
    });
    SetRunning(true);
}

void TfrmReduce::ShowProgress(const tReduceProgress& p)
{
    lblBestValue_->setText(QString::number(p.Best));
    lblLeftValue_->setText(QString::number(p.Left));
    lblTimeValue_->setText(QStringLiteral("%1 s").arg(p.Elapsed, 0, 'f', 1));
}

void TfrmReduce::Finished()
{
    // The worker posts Finished as its last act, so this join waits at most for the thread to
    // exit.
    if (worker_.joinable()) {
        worker_.join();
    }
    result_ = std::move(pending_);
    SetRunning(false);
    if (!result_) {
        return;
    }
    if (!result_->Ok) {
        ShowErrorBox(this, result_->Error);
        return;
    }
    // Stopped before anything smaller than the system was found: the system's own size.
    const std::size_t best = result_->NothingSmaller
        ? static_cast<std::size_t>(std::max(0, st_.CombinationCount))
        : result_->Rows.size();
    ShowProgress(tReduceProgress{best, 0, result_->Seconds});
}

void TfrmReduce::StopWorker()
{
    // Setting stop_ before joining matters: a join alone could wait out the whole effort time, up
    // to 300 seconds.
    stop_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void TfrmReduce::btnStopClick()
{
    // The work ends within a moment and reports its best result as finished.
    stop_ = true;
}

void TfrmReduce::btnUseClick()
{
    if (Running() || !result_ || !result_->Ok || result_->NothingSmaller) {
        return;
    }
    QString description;
    if (!UseReducedWheel(st_, result_->Rows, description)) {
        ShowErrorBox(this, QStringLiteral("Not enough memory for %1 combinations.")
                               .arg(result_->Rows.size()));
        return;
    }
    // Cleared before emitting, so the same rows cannot be used twice.
    result_.reset();
    emit WheelReplaced(description);
    accept();
}

void TfrmReduce::btnCancelClick()
{
    reject();
}

void TfrmReduce::reject()
{
    // Whatever was found is dropped; the viewer's wheel stays as it was.
    ++generation_;
    StopWorker();
    pending_.reset();
    result_.reset();
    SetRunning(false);
    QDialog::reject();
}

} // namespace rav
