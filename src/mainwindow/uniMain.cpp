/*
 * The program's main window: a coupon grid with one row per pair (team boxes and clickable 1/X/2
 * pictures), a stack of three panels (wheel menu, condition bounds, abbreviated wheels with
 * guarantee), a status line and the menu bar. Each outcome has two pictures in one place, and the
 * visible one is its mark; Recount reads those marks into the shared AppState, rewrites the status
 * line, enables the make buttons and highlights the fitting wheel. The other windows live in
 * forms_, which CreateForms fills after this constructor has run, so every handler that opens one
 * checks for null first. Making a wheel runs the progress dialog and then the viewer, and the
 * language is applied again at each real activation.
 */
#include "uniMain.h"

#include "engine/uniCombinations.h"
#include "engine/uniProgress.h"
#include "engine/uniWheels.h"
#include "games/uniGameFiles.h"
#include "games/uniNewGame.h"
#include "games/uniOpen.h"
#include "language/uniAbout.h"
#include "language/uniHelp.h"
#include "language/uniLangWidgets.h"
#include "model/uniIO.h"
#include "tickets/uniLines.h"
#include "tickets/uniTickets.h"
#include "widgets/uniMessages.h"
#include "widgets/uniWidgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace rav {

namespace {

// kBandColor is the same grey as the band style sheet's rgb(192,192,192), so a number label
// painted in it blends into its band.
const QColor kPanelColor(216, 210, 194);
const QColor kBandColor(192, 192, 192);
const QColor kFrameColor(117, 117, 117);
const QColor kMarkedColor(248, 113, 113);
const QColor kNavy(0, 0, 128);

// The client area has a fixed size: the grid takes the left 377 px, the panels the other 373 (750
// - 377), and the status panel the bottom 42, leaving 480 px of height for grid and panels.
constexpr int kClientWidth = 750;
constexpr int kClientHeight = 522;
constexpr int kGridWidth = 377;
constexpr int kStatusHeight = 42;
constexpr int kHeadingTop = 14; // the headings over the wheel list
// x positions of the 1, X and 2 pictures, 20 px apart, so the 16-px pictures leave 4-px gaps;
// index 0..2 is shared with the text and letter arrays below.
constexpr int kPictureLeft[3] = {312, 332, 352};
// The letters go into the pictures' object names, e.g. outcome X of pair 7 gives "imgN07" for the
// plain picture and "imgNR07" for the marked one.
const char* const kOutcomeText[3] = {"1", "X", "2"};
const char* const kOutcomeLetter[3] = {"D", "N", "G"};

// Pads to two digits with zeros, e.g. 7 gives "07" and 12 gives "12"; used to build the row and
// language item object names.
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The picture of an outcome: a black symbol on white (unmarked) or light red
// (marked), in a one-pixel grey frame.
QPixmap OutcomePicture(int outcome, bool marked)
{
    // drawRect(0, 0, 15, 21) with a one-pixel pen covers the outermost column and row of the 16x22
    // pixmap, so the frame lies on its edge.
    QPixmap pm(16, 22);
    pm.fill(marked ? kMarkedColor : Qt::white);
    QPainter p(&pm);
    p.setPen(kFrameColor);
    p.drawRect(0, 0, 15, 21);
    p.setPen(Qt::black);
    p.setFont(VerdanaFont(13, true));
    p.drawText(QRect(0, 0, 16, 22), Qt::AlignCenter, QLatin1String(kOutcomeText[outcome]));
    return pm;
}

void SetNavy(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    w->setPalette(pal);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(VerdanaFont(13));
    b->setGeometry(geometry);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(VerdanaFont(13));
    l->move(at);
    l->adjustSize();
    return l;
}

} // namespace

// The builders run before StartUp and LayoutRows: the rows must exist before LayoutRows can place
// them, and LayoutRows needs the current game's pair count, which StartUp loads.
TfrmMain::TfrmMain(AppState& state, QWidget* parent) : QMainWindow(parent), st_(state)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ravolin"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    BuildMenu();
    BuildGrid(client);
    BuildPanels(client);
    BuildStatus(client);
    // The client is fixed at 750x522, so the window's height adds the menu bar's height on top of
    // it.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    // Only the boxes that exist at this point get the filter, so a box created later would not
    // pass the menu's shortcuts on.
    for (QLineEdit* box : client->findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }

    ShowPanel(0);
    StartUp();
    LayoutRows();
}

void TfrmMain::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Both the menu and its action in the bar get the same object name.
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    // A shortcut with WindowShortcut context works only while this window is active; items without
    // a key get none.
    auto addItem = [&](QMenu* m, const char* name, const QString& caption,
                       const QKeySequence& key = QKeySequence()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };

    QMenu* file = addMenu("mnuFile", QStringLiteral("&File"));
    QAction* tickets
        = addItem(file, "mnuTickets", QStringLiteral("Tickets"), QKeySequence(Qt::Key_F2));
    // forms_ is still empty until CreateForms has run, so each handler that opens another window
    // checks for null.
    connect(tickets, &QAction::triggered, this, [this] {
        if (forms_.frmTickets != nullptr) {
            forms_.frmTickets->exec();
        }
    });
    file->addSeparator();
    QAction* newGame = addItem(file, "mnuNewGame", QStringLiteral("New Game"),
                               QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* openGame = addItem(file, "mnuOpenGame", QStringLiteral("Open Game"),
                                QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(newGame, &QAction::triggered, this, [this] {
        if (forms_.frmNewGame != nullptr) {
            forms_.frmNewGame->exec();
        }
    });
    connect(openGame, &QAction::triggered, this, [this] {
        if (forms_.frmOpen != nullptr) {
            forms_.frmOpen->exec();
        }
    });
    file->addSeparator();
    QAction* exit = addItem(file, "mnuExit", QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* selection = addMenu("mnuSelection", QStringLiteral("Selection"));
    QAction* selectAll = addItem(selection, "mnuSelectAll", QStringLiteral("Select All "),
                                 QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* clearAll = addItem(selection, "mnuClearAll", QStringLiteral("Clear All"),
                                QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(selectAll, &QAction::triggered, this, &TfrmMain::SelectAll);
    connect(clearAll, &QAction::triggered, this, &TfrmMain::ClearAll);

    QMenu* language = addMenu("mnuLanguage", QStringLiteral("Language"));
    // Ten language places, mnuLang01..mnuLang10; only the first is visible at first, captioned
    // "English", until FillLanguageMenu fills them. The click passes the 1-based place, and the
    // text of the action that LanguageMenuClick returns is applied as the language.
    for (int k = 0; k < 10; ++k) {
        const QByteArray name = "mnuLang" + TwoDigits(k + 1).toLatin1();
        QAction* a = addItem(language, name.constData(),
                             k == 0 ? QStringLiteral("English") : QString());
        a->setCheckable(true);
        a->setVisible(k == 0);
        mnuLang_[k] = a;
        connect(a, &QAction::triggered, this, [this, k] {
            if (QAction* chosen = LanguageMenuClick(*this, k + 1)) {
                ApplyLanguage(chosen->text());
            }
        });
    }

    QMenu* help = addMenu("mnuHelp", QStringLiteral("&Help"));
    QAction* contents
        = addItem(help, "mnuContents", QStringLiteral("Contents"), QKeySequence(Qt::Key_F1));
    help->addSeparator();
    AddOutsideLinks(help);
    help->addSeparator();
    QAction* about = addItem(help, "mnuAbout", QStringLiteral("About"));
    connect(contents, &QAction::triggered, this, [this] {
        if (forms_.frmHelp != nullptr) {
            forms_.frmHelp->ShowHelp();
        }
    });
    connect(about, &QAction::triggered, this, [this] {
        if (forms_.frmAbout != nullptr) {
            forms_.frmAbout->exec();
        }
    });
}

void TfrmMain::BuildGrid(QWidget* parent)
{
    pnlNumbers_ = new QWidget(parent);
    pnlNumbers_->setObjectName(QStringLiteral("pnlNumbers"));
    // The grid is 377 px wide and 480 px high (522 - 42).
    pnlNumbers_->setGeometry(0, 0, kGridWidth, kClientHeight - kStatusHeight);
    SetBackground(pnlNumbers_, kPanelColor);

    QLabel* teams = MakeLabel(pnlNumbers_, "lblTeams", QStringLiteral("Teams"), QPoint(44, 8));
    teams->setFont(VerdanaFont(13, true));
    SetNavy(teams);
    teams->adjustSize();

    const QPixmap unmarked[3] = {OutcomePicture(0, false), OutcomePicture(1, false),
                                 OutcomePicture(2, false)};
    const QPixmap marked[3] = {OutcomePicture(0, true), OutcomePicture(1, true),
                               OutcomePicture(2, true)};

    // Every pair up to MaxPairs gets its row once; LayoutRows positions the rows and hides those
    // beyond the current game's pair count.
    for (int i = 0; i < MaxPairs; ++i) {
        const QString nn = TwoDigits(i + 1);
        auto* band = new QFrame(pnlNumbers_);
        band->setObjectName(QStringLiteral("shpB") + nn);
        band->setFrameShape(QFrame::Box);
        band->setStyleSheet(QStringLiteral("QFrame { background: rgb(192,192,192); border: 1px "
                                           "solid rgb(160,160,160); }"));
        band->resize(353, 24);
        shpBand_[i] = band;

        auto* number = new QLabel(QString::number(i + 1), pnlNumbers_);
        number->setObjectName(QStringLiteral("lblBroj") + nn);
        number->setFont(VerdanaFont(13, true));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetNavy(number);
        // The number is painted in the band's grey and raised above its band in LayoutRows, so it
        // sits on the band rather than under it.
        SetBackground(number, kBandColor);
        number->adjustSize();
        lblBroj_[i] = number;

        auto* dash = new QFrame(pnlNumbers_);
        dash->setObjectName(QStringLiteral("shpCrtica") + nn);
        dash->setStyleSheet(QStringLiteral("QFrame { background: black; }"));
        dash->resize(10, 2);
        shpDash_[i] = dash;

        for (int side = 0; side < 2; ++side) {
            auto* edit = new QLineEdit(pnlNumbers_);
            edit->setObjectName((side == 0 ? QStringLiteral("edtTL") : QStringLiteral("edtTR"))
                                + nn);
            edit->resize(120, 22);
            edit->setFont(VerdanaFont(12));
            edtTeams_[i][side] = edit;
        }

        // Each outcome has two labels in the same place: the plain one shown and the red one
        // hidden. Whichever is visible is the mark, and IsMarked and Recount read it from whether
        // the red one is hidden.
        for (int o = 0; o < 3; ++o) {
            auto* plain = new ClickLabel(pnlNumbers_);
            plain->setObjectName(QStringLiteral("img") + QLatin1String(kOutcomeLetter[o]) + nn);
            plain->setPixmap(unmarked[o]);
            plain->resize(16, 22);
            plain->setCursor(Qt::PointingHandCursor);
            imgUnmarked_[i][o] = plain;

            auto* red = new ClickLabel(pnlNumbers_);
            red->setObjectName(QStringLiteral("img") + QLatin1String(kOutcomeLetter[o])
                               + QStringLiteral("R") + nn);
            red->setPixmap(marked[o]);
            red->resize(16, 22);
            red->setCursor(Qt::PointingHandCursor);
            red->hide();
            imgMarked_[i][o] = red;

            // The lambdas capture the 1-based pair and the outcome by value and turn the pair back
            // into an index; a click swaps the two pictures and recounts.
            const int pair = i + 1;
            connect(plain, &ClickLabel::clicked, this, [this, pair, o] {
                imgUnmarked_[pair - 1][o]->hide();
                imgMarked_[pair - 1][o]->show();
                Recount();
            });
            connect(red, &ClickLabel::clicked, this, [this, pair, o] {
                imgMarked_[pair - 1][o]->hide();
                imgUnmarked_[pair - 1][o]->show();
                Recount();
            });
        }
    }

    // The buttons sit 40 px above the status panel: 522 - 42 - 40 = 440. They start at x 16, 136
    // and 256, 113 px wide with 7-px gaps, and FitCaptions later widens them to fit the captions.
    const int buttonsTop = kClientHeight - kStatusHeight - 40;
    QPushButton* clearTeams = MakeButton(pnlNumbers_, "btnClearTeams", QStringLiteral("Clear Teams"),
                                         QRect(16, buttonsTop, 113, 28));
    QPushButton* clearAll = MakeButton(pnlNumbers_, "btnClearAll", QStringLiteral("Clear All"),
                                       QRect(136, buttonsTop, 113, 28));
    QPushButton* selectAll = MakeButton(pnlNumbers_, "btnSelectAll", QStringLiteral("Select All"),
                                        QRect(256, buttonsTop, 113, 28));
    connect(clearTeams, &QPushButton::clicked, this, &TfrmMain::ClearTeams);
    connect(clearAll, &QPushButton::clicked, this, &TfrmMain::ClearAll);
    connect(selectAll, &QPushButton::clicked, this, &TfrmMain::SelectAll);
}

void TfrmMain::BuildPanels(QWidget* parent)
{
    // The panels' indices follow the order of makePanel: 0 is the menu, 1 the conditions, 2 the
    // abbreviated wheels; ShowPanel and the buttons use these numbers.
    panels_ = new QStackedWidget(parent);
    panels_->setObjectName(QStringLiteral("panels"));
    panels_->setGeometry(kGridWidth, 0, kClientWidth - kGridWidth, kClientHeight - kStatusHeight);

    auto makePanel = [&](const char* name) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        SetBackground(w, kPanelColor);
        panels_->addWidget(w);
        return w;
    };

    // Menu panel: the three kinds of wheel.
    QWidget* pnlMain = makePanel("pnlMain");
    btnFullWheel_ = MakeButton(pnlMain, "btnFullWheel", QStringLiteral("Full Wheel"),
                               QRect(86, 130, 201, 41));
    QPushButton* cond = MakeButton(pnlMain, "btnCondWheels", QStringLiteral("Conditioned Wheel"),
                                   QRect(86, 200, 201, 41));
    QPushButton* abb = MakeButton(pnlMain, "btnAbbWheel", QStringLiteral("Abbreviated Wheel"),
                                  QRect(86, 270, 201, 41));
    connect(cond, &QPushButton::clicked, this, [this] { ShowPanel(1); });
    connect(btnFullWheel_, &QPushButton::clicked, this, &TfrmMain::btnFullWheelClick);
    connect(abb, &QPushButton::clicked, this, [this] { ShowPanel(2); });

    // Conditions panel: the six bounds.
    QWidget* pnlConditions = makePanel("pnlConditions");
    struct Frame {
        const char* group;
        const char* title;
        const char* suffix;
        const char* labelDigit;
        const char* min;
        const char* max;
    };
    // Per frame: group name, title, object name suffix, the digit of the label names, and the
    // default Min and Max. The labels are numbered 1, 2, 3 while the boxes use 1, X, 2, so lblMin2
    // stands over edtMinX.
    static constexpr Frame frames[3] = {
        {"grp1", "1", "1", "1", "0", "7"},
        {"grpX", "X", "X", "2", "0", "5"},
        {"grp2", "2", "2", "3", "0", "3"},
    };
    for (int k = 0; k < 3; ++k) {
        const Frame& f = frames[k];
        auto* grp = new QGroupBox(QLatin1String(f.title), pnlConditions);
        grp->setObjectName(QLatin1String(f.group));
        grp->setFont(VerdanaFont(13, true));
        grp->setGeometry(24, 24 + k * 112, 325, 96);
        for (int side = 0; side < 2; ++side) {
            const QString word = side == 0 ? QStringLiteral("Min") : QStringLiteral("Max");
            const int left = side == 0 ? 24 : 176;
            auto* label = new QLabel(side == 0 ? QStringLiteral("Minimum") : QStringLiteral("Maximum"),
                                     grp);
            label->setObjectName(QStringLiteral("lbl") + word + QLatin1String(f.labelDigit));
            label->setFont(VerdanaFont(13));
            label->move(left, 30);
            label->adjustSize();
            auto* edit = new QLineEdit(QLatin1String(side == 0 ? f.min : f.max), grp);
            edit->setObjectName(QStringLiteral("edt") + word + QLatin1String(f.suffix));
            // Two characters hold a bound of up to 99.
            edit->setMaxLength(2);
            edit->setFont(VerdanaFont(13));
            edit->setGeometry(left, 52, 41, 24);
            auto* ud = new TUpDown(grp);
            ud->setObjectName(QStringLiteral("ud") + word + QLatin1String(f.suffix));
            ud->setGeometry(left + 42, 52, 17, 24);
            // edtBounds_ holds Min1, MinX, Min2, Max1, MaxX, Max2 in that order; e.g. Max of X is
            // side 1 and frame 1, index 4. BoundTexts hands them on in this order.
            edtBounds_[side * 3 + k] = edit;
            connect(ud, &TUpDown::upClicked, this, [this, edit] { StepBoundBox(edit, true); });
            connect(ud, &TUpDown::downClicked, this, [this, edit] { StepBoundBox(edit, false); });
        }
    }
    btnMakeConditioned_ = MakeButton(pnlConditions, "btnMakeConditioned",
                                     QStringLiteral("Make Wheel"), QRect(24, 384, 153, 33));
    QPushButton* menu01 = MakeButton(pnlConditions, "btnMenu01", QStringLiteral("< Menu"),
                                     QRect(196, 384, 153, 33));
    connect(btnMakeConditioned_, &QPushButton::clicked, this, &TfrmMain::btnMakeConditionedClick);
    connect(menu01, &QPushButton::clicked, this, [this] { ShowPanel(0); });

    // Abbreviated-wheel panel: the wheel list and the guarantee.
    QWidget* pnlAbb = makePanel("pnlAbb");
    MakeLabel(pnlAbb, "lblTriples", QStringLiteral("Triples"), QPoint(24, kHeadingTop));
    MakeLabel(pnlAbb, "lblDoubles", QStringLiteral("Doubles"), QPoint(104, kHeadingTop));
    MakeLabel(pnlAbb, "lblCombinations", QStringLiteral("Combinations"), QPoint(204, kHeadingTop));
    lstWheels_ = new QListWidget(pnlAbb);
    lstWheels_->setObjectName(QStringLiteral("lstWheels"));
    lstWheels_->setFont(FixedFont(19));
    // With sorting on, the rows appear in the list's sorted order rather than in the order
    // WheelListLines gives, so HighlightWheel finds a row by its text, not its position.
    lstWheels_->setSortingEnabled(true);
    lstWheels_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstWheels_->setToolTip(QStringLiteral("Wheels list"));
    lstWheels_->setGeometry(24, 34, 325, 250);
    // Whatever moves or clears the current row (a click, the arrow keys, a click
    // below the last row) runs the recount, so the highlight follows the marks.
    connect(lstWheels_, &QListWidget::itemClicked, this, [this] { Recount(); });
    connect(lstWheels_, &QListWidget::currentRowChanged, this, [this] { Recount(); });
    connect(lstWheels_, &QListWidget::itemSelectionChanged, this, [this] { Recount(); });

    auto* grp = new QGroupBox(QStringLiteral(" Guarantee "), pnlAbb);
    grp->setObjectName(QStringLiteral("grpGuarantee"));
    grp->setFont(VerdanaFont(13));
    grp->setGeometry(24, 296, 325, 64);
    // The group makes the three radios exclusive; the ids 1..3 match the guarantee level that
    // GuaranteeLevel reads from the checked button.
    auto* group = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        auto* r = new QRadioButton(grp);
        r->setObjectName(QStringLiteral("rad%1").arg(k + 1));
        r->setFont(VerdanaFont(13));
        r->setGeometry(12 + k * 104, 28, 100, 24);
        group->addButton(r, k + 1);
        rad_[k] = r;
        // The list shows the wheels of the new guarantee; the recount highlights the fitting one.
        connect(r, &QRadioButton::clicked, this, [this] {
            RefreshWheelList();
            Recount();
        });
    }
    // Level 1 is checked from the start, so one radio is always checked before any click.
    rad_[0]->setChecked(true);
    btnMakeAbbWheel_ = MakeButton(pnlAbb, "btnMakeAbbWheel", QStringLiteral("Make Wheel"),
                                  QRect(24, 384, 153, 33));
    QPushButton* menu02 = MakeButton(pnlAbb, "btnMenu02", QStringLiteral("< Menu"),
                                     QRect(196, 384, 153, 33));
    connect(btnMakeAbbWheel_, &QPushButton::clicked, this, &TfrmMain::btnMakeAbbWheelClick);
    connect(menu02, &QPushButton::clicked, this, [this] { ShowPanel(0); });
}

void TfrmMain::BuildStatus(QWidget* parent)
{
    auto* pnlStatus = new QWidget(parent);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setGeometry(0, kClientHeight - kStatusHeight, kClientWidth, kStatusHeight);
    SetBackground(pnlStatus, kPanelColor);
    auto* frame = new QFrame(pnlStatus);
    frame->setFrameShape(QFrame::HLine);
    frame->setGeometry(0, 0, kClientWidth, 2);
    lblStatus_ = new QLabel(pnlStatus);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setFont(VerdanaFont(13));
    SetNavy(lblStatus_);
    lblStatus_->setGeometry(12, 5, kClientWidth - 24, 20);
    // The status label fills the upper 20 px of the panel; the banner goes on the same panel.
    BuildSponsorBanner(pnlStatus);
}

void TfrmMain::StartUp()
{
    // Each loader reports its own run-time errors; the start-up goes on.
    LoadGameTable(st_);
    // The game table comes first, then the settings and the wheel table, before RefreshWheelList
    // filters the wheels by the guarantee and the current pair count.
    ReadSettings(st_);
    // The wheel table from the wheels folder, and the list for the chosen guarantee.
    LoadWheelList(st_);
    RefreshWheelList();
    SetCaptionFromGame();
    WriteStatusLine();
    SetGuaranteeCaptions();
    CreateTicketFolders();
    // The Language menu from the languages folder, the stored language checked.
    FillLanguageMenu(*this, st_);
}

void TfrmMain::CreateTicketFolders()
{
    // Makes the tickets folder and one subfolder per pair count from MinPairs to MaxPairs, e.g.
    // tickets/13 for a 13-pair game.
    const QString tickets = st_.ProgramFolder + QStringLiteral("tickets");
    EnsureFolder(tickets);
    for (int n = MinPairs; n <= MaxPairs; ++n) {
        EnsureFolder(tickets + QLatin1Char('/') + QString::number(n));
    }
}

void TfrmMain::SetCaptionFromGame()
{
    setWindowTitle(QStringLiteral("Ravolin - ") + st_.CurrentGameRecord().Name);
}

// The new game may have a different pair count. LayoutRows also hides every red picture, so the
// marks are cleared, and Recount then rebuilds the selection from that empty coupon.
void TfrmMain::GameChanged()
{
    RefreshWheelList();
    SetCaptionFromGame();
    LayoutRows();
    Recount();
}

void TfrmMain::LayoutRows()
{
    const int n = st_.CurrentPairs();
    // Row i is at y = 30 + i * pitch, so row 1 is at 30 and row 2 one pitch lower; the band sits 1
    // px higher, the number 3 px lower and the dash 10 px lower.
    const int pitch = RowPitch(n);
    for (int i = 0; i < MaxPairs; ++i) {
        const int p = i + 1;
        const int y = 30 + i * pitch;
        shpBand_[i]->move(16, y - 1);
        // One-digit numbers go 8 px further right than two-digit ones, so the numbers end near the
        // same point.
        lblBroj_[i]->move(p < 10 ? 30 : 22, y + 3);
        lblBroj_[i]->raise();
        shpDash_[i]->move(165, y + 10);
        for (int o = 0; o < 3; ++o) {
            imgUnmarked_[i][o]->move(kPictureLeft[o], y);
            imgMarked_[i][o]->move(kPictureLeft[o], y);
            imgMarked_[i][o]->hide();
        }
        edtTeams_[i][0]->move(44, y);
        edtTeams_[i][1]->move(176, y);
        const bool visible = p <= n;
        shpBand_[i]->setVisible(visible);
        lblBroj_[i]->setVisible(visible);
        shpDash_[i]->setVisible(visible);
        for (int o = 0; o < 3; ++o) {
            imgUnmarked_[i][o]->setVisible(visible);
        }
        edtTeams_[i][0]->setVisible(visible);
        edtTeams_[i][1]->setVisible(visible);
    }
    update();
}

// pair is 1-based (1..MaxPairs) and outcome 0..2 (1, X, 2).
bool TfrmMain::IsMarked(int pair, int outcome) const
{
    return !imgMarked_[pair - 1][outcome]->isHidden();
}

void TfrmMain::ToggleOutcome(int pair, int outcome)
{
    // The two pictures swap visibility: a marked outcome shows the plain picture again, and the
    // reverse.
    const bool marked = IsMarked(pair, outcome);
    imgMarked_[pair - 1][outcome]->setVisible(!marked);
    imgUnmarked_[pair - 1][outcome]->setVisible(marked);
    Recount();
}

void TfrmMain::SelectAll()
{
    const int n = st_.CurrentPairs();
    // The pair count is also checked against MaxPairs so the loop never runs past the grid's
    // arrays.
    for (int i = 0; i < n && i < MaxPairs; ++i) {
        for (int o = 0; o < 3; ++o) {
            imgUnmarked_[i][o]->hide();
            imgMarked_[i][o]->show();
        }
    }
    Recount();
}

void TfrmMain::ClearAll()
{
    const int n = st_.CurrentPairs();
    for (int i = 0; i < n && i < MaxPairs; ++i) {
        for (int o = 0; o < 3; ++o) {
            imgMarked_[i][o]->hide();
            imgUnmarked_[i][o]->show();
        }
    }
    Recount();
}

void TfrmMain::ClearTeams()
{
    // Clears the team boxes of all MaxPairs rows, hidden ones too; Recount reads only the
    // pictures, so none follows.
    for (auto& row : edtTeams_) {
        row[0]->clear();
        row[1]->clear();
    }
}

void TfrmMain::Recount()
{
    // All MaxPairs rows are read; rows beyond the current game had their red pictures hidden by
    // LayoutRows and count as unmarked.
    std::array<std::array<bool, 3>, MaxPairs> marked{};
    for (int i = 0; i < MaxPairs; ++i) {
        for (int o = 0; o < 3; ++o) {
            marked[i][o] = !imgMarked_[i][o]->isHidden();
        }
    }
    RebuildSelection(st_, marked);
    WriteStatusLine();
    HighlightWheel();
}

void TfrmMain::WriteStatusLine()
{
    lblStatus_->setText(StatusLineText(st_));
    // The three make buttons are enabled only when AllPairsMarked holds for the current selection.
    const bool enabled = AllPairsMarked(st_);
    btnFullWheel_->setEnabled(enabled);
    btnMakeConditioned_->setEnabled(enabled);
    btnMakeAbbWheel_->setEnabled(enabled);
}

void TfrmMain::HighlightWheel()
{
    // The list's own signals would run the recount again.
    const QSignalBlocker block(lstWheels_);
    lstWheels_->clearSelection();
    lstWheels_->setCurrentRow(-1);
    // Index 0 means there is no fitting wheel (btnMakeAbbWheelClick treats it the same way), and
    // the list is then left without a current row.
    const int index = FindWheel(st_, GuaranteeLevel());
    if (index == 0) {
        return;
    }
    const QString line = FormatWheelLine(st_.Wheels[index]);
    // The wheel's formatted line is compared with each row's text; if two rows matched, the later
    // one would stay current.
    for (int row = 0; row < lstWheels_->count(); ++row) {
        if (lstWheels_->item(row)->text() == line) {
            lstWheels_->setCurrentRow(row);
        }
    }
}

void TfrmMain::RefreshWheelList()
{
    lstWheels_->clear();
    lstWheels_->addItems(WheelListLines(st_, GuaranteeLevel(), st_.CurrentPairs()));
}

int TfrmMain::GuaranteeLevel() const
{
    // The first checked radio gives the level, 1..3; with none checked the level is 1.
    for (int k = 0; k < 3; ++k) {
        if (rad_[k]->isChecked()) {
            return k + 1;
        }
    }
    return 1;
}

void TfrmMain::SetGuaranteeCaptions()
{
    for (int k = 0; k < 3; ++k) {
        rad_[k]->setText(GuaranteeCaption(st_, k + 1));
    }
}

void TfrmMain::ShowPanel(int index)
{
    panels_->setCurrentIndex(index);
}

int TfrmMain::CurrentPanel() const
{
    return panels_->currentIndex();
}

bool TfrmMain::event(QEvent* e)
{
    if (e->type() == QEvent::Show && !languageShown_) {
        // The first showing counts as becoming active, also where the window
        // system never activates the window.
        languageShown_ = true;
        FormActivate();
    } else if (e->type() == QEvent::WindowActivate) {
        // A message box that closed over this window does not count as a return.
        if (!TakeMessageBoxClosedOver(this)) {
            FormActivate();
        }
    } else if (e->type() == QEvent::WindowDeactivate) {
        // Forget a box that closed earlier: the next activation is a real return.
        TakeMessageBoxClosedOver(this);
    }
    return QMainWindow::event(e);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e)
{
    // Ctrl+A in a team box would otherwise select its text; here an enabled menu item with the
    // same shortcut wins, e.g. Ctrl+A marks every outcome. Returning true also keeps the box from
    // seeing the event.
    if (e->type() == QEvent::ShortcutOverride) {
        // A text box takes Ctrl+A and the like for itself; in this window the
        // menu's commands come first. Left unaccepted, the key goes to the menu.
        const auto* key = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* a : menuBar()->findChildren<QAction*>()) {
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
                e->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TfrmMain::FormActivate()
{
    // The stored language is applied again at each activation, not only once.
    ApplyLanguage(st_.LanguageName);
}

void TfrmMain::ApplyLanguage(const QString& name)
{
    // Every window that exists gets the language's captions; the settings file
    // is written last. A file that cannot be read is reported in the error box.
    const LanguageWindows windows{[this](FormId form) { return FormWindow(*this, form); },
                                  [this] { WriteStatusLine(); }};
    ApplyLanguageToForms(windows, st_, name);
    // Runs after the captions change, since their widths decide the buttons' and headings' sizes.
    FitCaptions();
}

void TfrmMain::FitCaptions()
{
    // The coupon's buttons keep their equal widths while every caption fits;
    // a longer caption takes room from the others.
    constexpr int kRowLeft = 16;
    constexpr int kRowWidth = 353;
    constexpr int kGap = 7;
    constexpr int kPadding = 10;
    const char* const names[3] = {"btnClearTeams", "btnClearAll", "btnSelectAll"};
    std::array<QPushButton*, 3> buttons{};
    std::array<int, 3> need{};
    // (353 - 2 * 7) / 3 = 113 px, the width each button keeps while all three captions fit.
    const int equal = (kRowWidth - 2 * kGap) / 3;
    int total = 0;
    bool allFit = true;
    for (int k = 0; k < 3; ++k) {
        // The buttons are found by their object names, which BuildGrid set.
        buttons[k] = pnlNumbers_->findChild<QPushButton*>(QLatin1String(names[k]));
        need[k] = buttons[k]->fontMetrics().horizontalAdvance(buttons[k]->text()) + kPadding;
        total += need[k];
        allFit = allFit && need[k] <= equal;
    }
    const int spare = kRowWidth - 2 * kGap - total;
    int left = kRowLeft;
    for (int k = 0; k < 3; ++k) {
        // When every caption fits, or the three together need more than the row, all stay at 113.
        // Otherwise each gets its need plus a third of the spare, the last one the remainder too:
        // needs 90, 100, 141 total 331, spare 339 - 331 = 8, widths 92, 102, 145.
        const int width = allFit || spare < 0 ? equal : need[k] + spare / 3 + (k == 2 ? spare % 3 : 0);
        buttons[k]->setGeometry(left, buttons[k]->y(), width, buttons[k]->height());
        left += width + kGap;
    }

    // The headings over the wheel list stand over their columns; a word too
    // long for its column is set smaller.
    const char* const headings[3] = {"lblTriples", "lblDoubles", "lblCombinations"};
    // Each heading must end by its column's right edge, e.g. lblDoubles at x 104 has 96 px.
    const int columnEnd[3] = {100, 200, 349};
    for (int k = 0; k < 3; ++k) {
        auto* label = panels_->findChild<QLabel*>(QLatin1String(headings[k]));
        QFont font = VerdanaFont(13);
        // The size goes down from 13 to 8 px and stops at the first one that fits; if none fits,
        // the heading stays at 8 px.
        for (int size = 13; size >= 8; --size) {
            font.setPixelSize(size);
            if (label->x() + QFontMetrics(font).horizontalAdvance(label->text()) <= columnEnd[k]) {
                break;
            }
        }
        label->setFont(font);
        label->adjustSize();
        // On the baseline of the headings that keep the full size.
        const int drop = QFontMetrics(VerdanaFont(13)).ascent() - QFontMetrics(font).ascent();
        label->move(label->x(), kHeadingTop + drop);
    }
}

ConditionTexts TfrmMain::BoundTexts() const
{
    // The texts come in edtBounds_ order: the three minimums, then the three maximums.
    ConditionTexts bounds;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        bounds[i] = edtBounds_[i]->text();
    }
    return bounds;
}

void TfrmMain::StepBoundBox(QLineEdit* box, bool up)
{
    // The box's text is stepped by StepBound, given the current pair count, and written back as
    // text.
    box->setText(StepBound(box->text(), st_.CurrentPairs(), up));
}

void TfrmMain::btnFullWheelClick()
{
    RunWheel(tWheelKind::Full);
}

void TfrmMain::btnMakeConditionedClick()
{
    // If any of the six bounds is not a number, an error box appears and no wheel is made.
    if (!BoundsAreNumbers(BoundTexts())) {
        ShowMessage(this, QMessageBox::Critical, QStringLiteral("Ravolin"), QStringLiteral("Error"));
        return;
    }
    RunWheel(tWheelKind::Conditioned);
}

void TfrmMain::btnMakeAbbWheelClick()
{
    // No wheel for the current selection and guarantee level: the user is told and nothing runs.
    if (FindWheel(st_, GuaranteeLevel()) == 0) {
        ShowMessage(this, QMessageBox::Question, QStringLiteral("Ravolin"),
                    QStringLiteral("Wheel does not exist!"));
        return;
    }
    RunWheel(tWheelKind::Abbreviated);
    repaint();
}

void TfrmMain::RunWheel(tWheelKind kind)
{
    TfrmProgress* progress = forms_.frmProgress;
    TfrmLines* lines = forms_.frmLines;
    if (progress == nullptr || lines == nullptr) {
        return;
    }
    // The main window cannot be used while a wheel is made or viewed.
    setEnabled(false);
    // Disabling a widget disables the windows it owns too; the program's other
    // windows (progress, viewer, New Ticket) must stay usable meanwhile.
    for (QWidget* owned : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (owned->isWindow()) {
            owned->setEnabled(true);
        }
    }
    // The kind goes into the shared AppState before the dialog runs; the dialog was built with the
    // same AppState.
    st_.WheelMode = kind;
    progress->SetConditions(BoundTexts());
    progress->SetGuaranteeLevel(GuaranteeLevel());
    progress->exec();
    // The viewer opens only when a wheel was generated without error; when nothing was generated,
    // neither the viewer nor an error box appears.
    const GenerationResult& result = progress->LastResult();
    if (progress->Generated() && result.Ok) {
        lines->SetDescription(result.Description);
        lines->ShowFirstPage();
        lines->exec();
    }
    setEnabled(true);
    if (progress->Generated() && !result.Ok) {
        // No viewer for a failed generation: it would show no wheel, or an old one.
        // The box comes after the window is enabled again, so it can be answered.
        ShowErrorBox(this, result.Error);
    }
}

} // namespace rav
