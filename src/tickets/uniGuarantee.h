// What a system guarantees: the hit table of every result within the system's
// own marks, the guaranteed hits, the multi-level table and the holes, for the
// wheel in the combinations viewer or a saved ticket. Large spaces are counted
// on a worker thread with progress and a working Cancel.
#pragma once

#include "engine/uniGenerators.h"
#include "engine/uniHitTable.h"
#include "model/uniGlobal.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;

namespace rav {

// The condition panel's six bound texts (Min1, MinX, Min2, Max1, MaxX, Max2) as
// count bounds; a text that is no number leaves its bound open (0 or `pairs`).
tCountBounds BoundsOfTexts(const ConditionTexts& texts, int pairs);

class TfrmGuarantee : public QDialog {
    Q_OBJECT
public:
    // Spaces of more results than this are counted on a worker thread.
    static constexpr std::uint64_t kQuietResults = 1000000;

    explicit TfrmGuarantee(AppState& state, QWidget* parent = nullptr);
    ~TfrmGuarantee() override;

    // The system to measure: rows[0..count-1] over pairs 1..pairs. The rows are
    // not copied: they must stay unchanged while the window is open.
    void SetSystem(int pairs, const tCombination* rows, std::size_t count);
    // The combinations of a ticket file. Shows the reason in an error box and
    // returns false when the file cannot be read or is not a ticket.
    bool SetTicket(const QString& path);
    // The six bound boxes and the check box that applies them; counts again when
    // the window is shown.
    void SetBounds(const tCountBounds& bounds, bool use);

    // Counts now: at once for a small space, on the worker thread for a large one.
    void btnCountClick();
    void btnCancelClick();
    void btnCloseClick();

    bool Busy() const { return worker_ != nullptr; }
    const tGuaranteeReport& Report() const { return report_; }

signals:
    // A count has ended (done or cancelled) and the window shows its outcome.
    void Counted();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void BuildTexts();
    void BuildBounds();
    void BuildTables();
    void BuildButtons();
    void Load(int pairs, const tCombination* rows, std::size_t count);
    tGuaranteeOptions Options() const;
    void Start();
    void WorkFinished();
    void ShowReport();
    void ShowSpace();
    void StopWorker();

    AppState& st_;
    int pairs_ = 0;
    const tCombination* rows_ = nullptr;
    std::size_t count_ = 0;
    std::vector<tCombination> ticketRows_;
    tMarkSpace space_;
    tGuaranteeReport report_;
    bool pending_ = false; // a count waits for the window to be shown

    QThread* worker_ = nullptr;
    QTimer* poll_ = nullptr;
    std::atomic<bool> cancel_{ false };
    std::atomic<int> permille_{ 0 };
    tGuaranteeReport workerReport_;

    QLabel* lblSystem_ = nullptr;
    QLabel* lblSpace_ = nullptr;
    QLabel* lblGuaranteed_ = nullptr;
    std::array<QLineEdit*, 3> edtMin_{};
    std::array<QLineEdit*, 3> edtMax_{};
    QCheckBox* chkBounds_ = nullptr;
    QTableWidget* lstHits_ = nullptr;
    QTableWidget* lstLevels_ = nullptr;
    QLabel* lblHoles_ = nullptr;
    QListWidget* lstHoles_ = nullptr;
    QProgressBar* prBar_ = nullptr;
    QPushButton* btnCount_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

} // namespace rav
