// The reduction dialog: the viewer's wheel reduced to a guarantee level. The
// work runs on a thread of its own and reports to the window, which stays
// responsive; "Stop" keeps the best result found so far, "Use" puts it in
// place of the viewer's wheel, "Cancel" leaves the wheel as it was.
#pragma once

#include "engine/uniReduction.h"
#include "model/uniGlobal.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QPushButton;
class QRadioButton;

namespace rav {

class TfrmReduce : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReduce(AppState& state, QWidget* parent = nullptr);
    ~TfrmReduce() override;

    void btnStartClick();
    void btnStopClick();
    void btnUseClick();
    void btnCancelClick();

    bool Running() const { return worker_.joinable(); }
    // The rows of the last finished reduction (empty before one).
    std::size_t ResultRows() const { return result_ ? result_->Rows.size() : 0; }

signals:
    // The viewer's wheel was replaced; `description` is its new description line.
    void WheelReplaced(const QString& description);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void ShowProgress(const tReduceProgress& p);
    void Finished();
    void StopWorker();
    void SetRunning(bool running);

    AppState& st_;
    QRadioButton* radLevel_[3] = {};
    QRadioButton* radAny_ = nullptr;
    QRadioButton* radOwn_ = nullptr;
    QRadioButton* radEffort_[3] = {};
    QLabel* lblBestValue_ = nullptr;
    QLabel* lblLeftValue_ = nullptr;
    QLabel* lblTimeValue_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QPushButton* btnUse_ = nullptr;
    QPushButton* btnCancel_ = nullptr;

    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<tReduceResult> pending_; // written by the worker, read after it ends
    std::unique_ptr<tReduceResult> result_;
    unsigned generation_ = 0; // the run whose reports count; Cancel starts a new one
};

} // namespace rav
