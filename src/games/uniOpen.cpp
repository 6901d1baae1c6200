/*
 * Shows the game display names in a single-selection list and, when Open is pressed, makes the
 * chosen one the open game. Each time the window is activated, the list is rebuilt from
 * ListGameNames, sorted by SortedForList, and its first row is selected. btnOpenClick reads the
 * game table again before selecting by name. It then handles three outcomes: the game opened, the
 * game is listed but the table refuses it, or the file has gone. Every press that gets through
 * ends by emitting openPressed and writing the settings, all inside Guarded with the dialog as
 * owner.
 */
#include "uniOpen.h"

#include "games/uniGameFiles.h"
#include "games/uniGameList.h"
#include "widgets/uniMessages.h"
#include "widgets/uniWidgets.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

namespace rav {

TfrmOpen::TfrmOpen(AppState& state, QWidget* parent)
    : QDialog(parent)
    , st_(state)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(QStringLiteral("Open Game"));
    setFixedSize(337, 354);
    SetBackground(this, QColor(236, 236, 221));
    setFont(VerdanaFont(13));

    lstLutrije_ = new QListWidget(this);
    lstLutrije_->setObjectName(QStringLiteral("lstLutrije"));
    // Kept in alphabetical order: the list is filled sorted each time.
    lstLutrije_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLutrije_->setGeometry(16, 16, 305, 282);

    auto* open = new QPushButton(QStringLiteral("Open"), this);
    open->setObjectName(QStringLiteral("btnOpen"));
    open->setGeometry(142, 312, 86, 28);
    open->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btncancel"));
    cancel->setGeometry(235, 312, 86, 28);
    connect(open, &QPushButton::clicked, this, &TfrmOpen::btnOpenClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmOpen::btncancelClick);
    // A double-click in the list takes the same path as the Open button, acting on the row that is
    // then selected.
    connect(lstLutrije_, &QListWidget::itemDoubleClicked, this, &TfrmOpen::btnOpenClick);
}

// The list is rebuilt at each activation, the first show included, so names added or removed while
// another window was in front are picked up.
bool TfrmOpen::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QDialog::event(e);
}

void TfrmOpen::FormActivate()
{
    // Clearing first keeps names from piling up across activations. Selecting row 0 lets the
    // default Open button act without a click in the list.
    lstLutrije_->clear();
    lstLutrije_->addItems(SortedForList(ListGameNames(st_)));
    if (lstLutrije_->count() > 0) {
        lstLutrije_->setCurrentRow(0);
    }
}

void TfrmOpen::btnOpenClick()
{
    Guarded(this, [&] {
        const QList<QListWidgetItem*> selected = lstLutrije_->selectedItems();
        if (!selected.isEmpty()) {
            const QString name = selected.first()->text();
            // The table is read again, so a game file added since start-up opens too.
            const bool openGameChanged = ReloadGamesKeepingOpenGame(st_);
            if (SelectGameByName(st_, name)) {
                emit gameChanged();
                accept();
            } else if (ListGameNames(st_).contains(name)) {
                // Listed, but beyond the 100 games the table holds.
                ShowMessage(this, QMessageBox::Warning, QStringLiteral("Ravolin"),
                            st_.Words.LangGameBeyondLimit);
            } else {
                // The file went away meanwhile: the list shows what is there now.
                if (openGameChanged) {
                    emit gameChanged();
                }
                FormActivate();
            }
        }
        // This is reached even when nothing was selected or the game did not open, and it comes
        // before the settings are written.
        emit openPressed();
        WriteSettingsReportedOnce(st_);
    });
}

void TfrmOpen::btncancelClick()
{
    reject();
}

} // namespace rav
