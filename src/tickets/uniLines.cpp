/*
 * The combinations viewer: a fixed-size dialog that shows one page of the wheel held in AppState
 * as text lines and pages through it. ShowPage is the single place a page is applied: it fetches
 * the page's lines into the list model and enables each paging button from the page's own flags.
 * The paging buttons work out the next page from the line numbers already on screen, through the
 * uniViewerPages helpers. Save, Print and Reduce are handed out through accessors for the owner to
 * connect, while Guarantee is passed on as the GuaranteeRequested signal.
 */
#include "tickets/uniLines.h"

#include "widgets/uniWidgets.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTextEdit>

namespace rav {

namespace {

const QColor kViewerColor(236, 236, 221);
const QColor kNavy(0, 0, 128);
constexpr int kItemHeight = 16;

// Every line of the list is one fixed-pitch row of 16 pixels.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the style computes but forces every row to kItemHeight, whatever the font's
    // metrics, so all rows are the same 16 pixels and setUniformItemSizes holds true.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(kItemHeight);
        return s;
    }
};

// Shared by every button of the viewer. autoDefault is turned off so that pressing Enter never
// clicks whichever button happens to have focus.
QPushButton* MakeButton(
    QWidget* parent, const char* name, const QString& text, QRect geometry, int fontPixels)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(VerdanaFont(fontPixels));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmLines::TfrmLines(AppState& state, QWidget* parent)
    : QDialog(parent)
    , st_(state)
{
    setObjectName(QStringLiteral("frmLines"));
    setWindowTitle(QStringLiteral("Combinations"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(590, 425);
    SetBackground(this, kViewerColor);

    lblDesc_ = new QLabel(this);
    lblDesc_->setObjectName(QStringLiteral("lblDesc"));
    lblDesc_->setFont(VerdanaFont(16));
    QPalette pal = lblDesc_->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    lblDesc_->setPalette(pal);
    lblDesc_->move(16, 8);

    lines_ = new QStringListModel(this);
    lstLines_ = new QListView(this);
    lstLines_->setObjectName(QStringLiteral("lstLines"));
    lstLines_->setFont(FixedFont(16));
    // The view may size every row from the first one; this is sound because the delegate below
    // gives all rows the same height.
    lstLines_->setUniformItemSizes(true);
    lstLines_->setItemDelegate(new FixedRowDelegate(lstLines_));
    lstLines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstLines_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLines_->setModel(lines_);
    lstLines_->setGeometry(16, 32, 393, 345);

    btnSaveNewTicket_
        = MakeButton(this, "btnSaveNewTicket", QStringLiteral("Save"), QRect(423, 32, 153, 33), 13);
    btnPrint_ = MakeButton(this, "btnPrint", QStringLiteral("Print"), QRect(423, 88, 153, 33), 13);
    btnReduce_
        = MakeButton(this, "btnReduce", QStringLiteral("Reduce"), QRect(423, 200, 153, 33), 13);
    btnClose_ = MakeButton(this, "btnClose", QStringLiteral("Close"), QRect(423, 384, 153, 33), 13);
    btnGuarantee_ = MakeButton(
        this, "btnGuarantee", QStringLiteral("Guarantee"), QRect(423, 144, 153, 33), 13);
    btnStart_ = MakeButton(this, "btnStart", QStringLiteral("<<"), QRect(64, 384, 33, 33), 16);
    btnBack_ = MakeButton(this, "btnBack", QStringLiteral("<"), QRect(120, 384, 33, 33), 16);
    btnForward_ = MakeButton(this, "btnForward", QStringLiteral(">"), QRect(272, 384, 33, 33), 16);
    btnForwardEnd_
        = MakeButton(this, "btnForwardEnd", QStringLiteral(">>"), QRect(328, 384, 33, 33), 16);
    // Built and hidden at once; no member keeps it.
    QPushButton* add = MakeButton(
        this, "btnAddToTicket", QStringLiteral("Add To Ticket"), QRect(423, 168, 153, 33), 13);
    add->hide();

    // Hidden print document, handed to the owner through PrintDocument.
    txtZaPrint_ = new QTextEdit(this);
    txtZaPrint_->setObjectName(QStringLiteral("txtZaPrint"));
    txtZaPrint_->hide();

    connect(btnStart_, &QPushButton::clicked, this, &TfrmLines::btnStartClick);
    connect(btnBack_, &QPushButton::clicked, this, &TfrmLines::btnBackClick);
    connect(btnForward_, &QPushButton::clicked, this, &TfrmLines::btnForwardClick);
    connect(btnForwardEnd_, &QPushButton::clicked, this, &TfrmLines::btnForwardEndClick);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmLines::btnCloseClick);
    // A signal-to-signal connection: a click simply re-emits GuaranteeRequested for the owner to
    // handle.
    connect(btnGuarantee_, &QPushButton::clicked, this, &TfrmLines::GuaranteeRequested);

    // Starts from the page of a zero-count wheel; the real lines arrive when ShowFirstPage reads
    // st_.CombinationCount.
    ShowPage(FirstViewerPage(0));
}

void TfrmLines::SetDescription(const QString& text)
{
    lblDesc_->setText(text);
    // The label was only moved, never sized, so it must grow to fit each new text.
    lblDesc_->adjustSize();
}

QString TfrmLines::Description() const
{
    return lblDesc_->text();
}

QStringList TfrmLines::Lines() const
{
    return lines_->stringList();
}

void TfrmLines::ShowPage(const ViewerPage& page)
{
    // The lines are always fetched fresh from the state for First..Last, so the page reflects the
    // wheel as it is now, not as it was when the viewer was built.
    lines_->setStringList(ViewerLines(st_, page.First, page.Last));
    btnStart_->setEnabled(page.StartEnabled);
    btnBack_->setEnabled(page.BackEnabled);
    btnForward_->setEnabled(page.ForwardEnabled);
    btnForwardEnd_->setEnabled(page.EndEnabled);
}

void TfrmLines::ShowFirstPage()
{
    ShowPage(FirstViewerPage(st_.CombinationCount));
    lstLines_->scrollToTop();
}

void TfrmLines::btnStartClick()
{
    ShowFirstPage();
}

void TfrmLines::btnForwardClick()
{
    // Forward steps from the number carried by the last shown line. For example, if that line
    // reads as 10000, NextViewerPage(count, 10000) decides where the next page begins.
    const int rows = lines_->rowCount();
    std::int64_t last = 0;
    // A list without a numbered line is no page to step from.
    if (rows == 0 || !ViewerLineNumber(lines_->index(rows - 1).data().toString(), &last)) {
        return;
    }
    ShowPage(NextViewerPage(st_.CombinationCount, last));
    lstLines_->scrollToTop();
}

void TfrmLines::btnBackClick()
{
    // Back mirrors Forward, but works from the number of the first shown line.
    std::int64_t first = 0;
    if (lines_->rowCount() == 0 || !ViewerLineNumber(lines_->index(0).data().toString(), &first)) {
        return;
    }
    ShowPage(PreviousViewerPage(st_.CombinationCount, first));
    lstLines_->scrollToTop();
}

void TfrmLines::btnForwardEndClick()
{
    // Unlike Forward and Back, the ends need no line on screen, only the current combination
    // count.
    ShowPage(LastViewerPage(st_.CombinationCount));
    lstLines_->scrollToTop();
}

void TfrmLines::btnCloseClick()
{
    close();
}

} // namespace rav
