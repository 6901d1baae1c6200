// The main window: start-up, the coupon grid, the menus, the ticket folders and
// the settings written at every activation.
#include "guitest.h"

#include "mainwindow/uniForms.h"
#include "mainwindow/uniMain.h"
#include "widgets/uniMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using namespace rav;
using guitest::Find;

namespace {

// Maps outcome indexes 0, 1 and 2 to the letter used in picture object names.
const char* const kLetters[3] = {"D", "N", "G"};

// Builds a picture label's name: "img", the outcome's letter, "R" when marked, then the pair in
// two digits. The first arg fills %1 and %2, and the second fills the lowest remaining marker, %3.
// For example, pair 5, outcome 1, marked gives "img" + "N" + "R" + "05"; unmarked gives "imgN05".
QString Picture(int pair, int outcome, bool marked)
{
    return QStringLiteral("img%1%2%3")
        .arg(QLatin1String(kLetters[outcome]), marked ? QStringLiteral("R") : QString())
        .arg(pair, 2, 10, QLatin1Char('0'));
}

// Each outcome has two labels, marked and unmarked, with only one shown. The click must hit the
// shown one, so the helper asks IsMarked first.
void Click(TfrmMain& w, int pair, int outcome)
{
    const bool marked = w.IsMarked(pair, outcome);
    QTest::mouseClick(Find<QLabel>(&w, Picture(pair, outcome, marked)), Qt::LeftButton);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startUpOpensTheStoredGameAndLaysOutItsRows();
    void startUpWithoutSettingsOrGames();
    void clickTogglesAndRecounts();
    void selectAllClearAllAndTheirMenuItems();
    void relayoutHidesRowsAndClearsMarks();
    void clearTeamsEmptiesHiddenRowsToo();
    void ticketFoldersCreatedOnceExistingLeftAlone();
    void activationWritesTheSettingsFile();
    void menusAndShortcuts();
    void firstShowingAppliesTheLanguageOnce();
    void panelsSwitch();
};

void TestMainWindow::startUpOpensTheStoredGameAndLaysOutItsRows()
{
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Alpha", 13);
    pf.AddGame("b", "Beta", 10);
    // The settings name Beta as the last opened game, although Alpha was added first.
    pf.WriteSettings("Beta", "English");
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    CreateForms(w, st);

    QCOMPARE(w.windowTitle(), QStringLiteral("Ravolin - Beta"));
    // Beta was added second and games are numbered from 1, so CurrentGame is 2.
    QCOMPARE(st.CurrentGame, 2);
    QCOMPARE(st.LanguageName, QStringLiteral("English"));
    QCOMPARE(w.centralWidget()->size(), QSize(750, 522));

    // Rows 1..10 shown at the pitch for 10 pairs, rows 11..15 hidden.
    for (int p = 1; p <= 15; ++p) {
        const QString nn = QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
        auto* band = Find<QWidget>(&w, "shpB" + nn);
        auto* home = Find<QLineEdit>(&w, "edtTL" + nn);
        auto* number = Find<QLabel>(&w, "lblBroj" + nn);
        // The window is never shown, so isVisible would be false everywhere; isHidden tests each
        // widget's own flag instead.
        QCOMPARE(!band->isHidden(), p <= 10);
        QCOMPARE(!home->isHidden(), p <= 10);
        QCOMPARE(!Find<QLabel>(&w, Picture(p, 2, false))->isHidden(), p <= 10);
        QVERIFY(Find<QLabel>(&w, Picture(p, 2, true))->isHidden());
        // Rows are 36 pixels apart from y = 30; row 10, for example, sits at 354. The band is one
        // pixel above the row and the number three pixels below it.
        const int y = 30 + (p - 1) * 36;
        QCOMPARE(home->y(), y);
        QCOMPARE(band->y(), y - 1);
        QCOMPARE(number->y(), y + 3);
        // Two-digit pair numbers start eight pixels further left than single digits.
        QCOMPARE(number->x(), p < 10 ? 30 : 22);
        QCOMPARE(Find<QWidget>(&w, "shpCrtica" + nn)->pos(), QPoint(165, y + 10));
        QCOMPARE(Find<QLabel>(&w, Picture(p, 0, false))->pos(), QPoint(312, y));
        QCOMPARE(Find<QLabel>(&w, Picture(p, 1, true))->pos(), QPoint(332, y));
        QCOMPARE(Find<QLineEdit>(&w, "edtTR" + nn)->x(), 176);
    }
    // No marks: every command disabled.
    QVERIFY(!Find<QPushButton>(&w, "btnFullWheel")->isEnabled());
    QVERIFY(!Find<QPushButton>(&w, "btnMakeConditioned")->isEnabled());
    QVERIFY(!Find<QPushButton>(&w, "btnMakeAbbWheel")->isEnabled());
    // The guarantee captions are composed before any word is known.
    QCOMPARE(Find<QRadioButton>(&w, "rad1")->text(), QStringLiteral("9  10"));
    QVERIFY(Find<QRadioButton>(&w, "rad1")->isChecked());
    QVERIFY(Find<QAction>(&w, "mnuLang01")->isChecked());
}

void TestMainWindow::startUpWithoutSettingsOrGames()
{
    guitest::ProgramFolder pf;
    AppState st;
    st.ProgramFolder = pf.Path();
    // The folder is empty: no settings file and no game definitions.
    TfrmMain w(st);
    // A default game is written and opened; the language defaults to English.
    QCOMPARE(st.GameCount, 1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Ravolin - Pools 13"));
    QVERIFY(pf.Exists("data/Pools13.def"));
    QCOMPARE(st.LanguageName, QStringLiteral("English"));
    // Construction alone writes no settings file.
    QVERIFY(!pf.Exists("ravolin.ini"));
    // isVisibleTo measures visibility relative to the unshown window: row 13 is shown and row 14
    // is hidden.
    QVERIFY(Find<QLabel>(&w, Picture(13, 0, false))->isVisibleTo(&w));
    QVERIFY(!Find<QLabel>(&w, Picture(14, 0, false))->isVisibleTo(&w));
    // The settings file appears at the first activation.
    w.FormActivate();
    QCOMPARE(pf.ReadFile("ravolin.ini"),
             guitest::CrLf({"[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", "Pools 13", "[LANGUAGE]",
                            "English"}));
}

void TestMainWindow::clickTogglesAndRecounts()
{
    guitest::ProgramFolder pf;
    pf.AddGame("t", "Ten", 10);
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    // Loads the English words, so the status line can be compared as text.
    guitest::SetEnglishWords(st);
    auto* status = Find<QLabel>(&w, "lblStatus");

    // "2" then "1" on pair 1: column order in Selection.
    Click(w, 1, 2);
    Click(w, 1, 0);
    QCOMPARE(int(st.Selection[1].Count), 2);
    QCOMPARE(int(st.Selection[1].Codes[0]), 1);
    QCOMPARE(int(st.Selection[1].Codes[1]), 2);
    // Marking swaps the pair of labels: the unmarked one hides and the marked one shows.
    QVERIFY(Find<QLabel>(&w, Picture(1, 0, false))->isHidden());
    QVERIFY(!Find<QLabel>(&w, Picture(1, 0, true))->isHidden());

    // Every other pair a single: the commands are enabled.
    for (int p = 2; p <= 10; ++p) {
        Click(w, p, 1);
    }
    QCOMPARE(status->text(),
             QStringLiteral("Selected: 9 Singles, 1 Doubles, 0 Triples.  Full Wheel: 2 combinations."));
    QVERIFY(Find<QPushButton>(&w, "btnFullWheel")->isEnabled());
    QVERIFY(Find<QPushButton>(&w, "btnMakeConditioned")->isEnabled());
    QVERIFY(Find<QPushButton>(&w, "btnMakeAbbWheel")->isEnabled());

    // Clicking the same outcome twice restores the row; an unmarked pair disables.
    Click(w, 5, 1);
    QCOMPARE(int(st.Selection[5].Count), 0);
    QVERIFY(!Find<QPushButton>(&w, "btnFullWheel")->isEnabled());
    QVERIFY(status->text().endsWith(QStringLiteral("Full Wheel: 0 combinations.")));
    // Marking it again stores outcome 1 as code 0.
    Click(w, 5, 1);
    QCOMPARE(int(st.Selection[5].Count), 1);
    QCOMPARE(int(st.Selection[5].Codes[0]), 0);
    QVERIFY(Find<QPushButton>(&w, "btnFullWheel")->isEnabled());
}

void TestMainWindow::selectAllClearAllAndTheirMenuItems()
{
    guitest::ProgramFolder pf;
    pf.AddGame("f", "Fifteen", 15);
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    guitest::SetEnglishWords(st);
    auto* status = Find<QLabel>(&w, "lblStatus");

    QTest::mouseClick(Find<QPushButton>(&w, "btnSelectAll"), Qt::LeftButton);
    // Fifteen triples give 3¹⁵ = 14348907 combinations.
    QCOMPARE(status->text(), QStringLiteral("Selected: 0 Singles, 0 Doubles, 15 Triples.  "
                                            "Full Wheel: 14348907 combinations."));
    QTest::mouseClick(Find<QPushButton>(&w, "btnClearAll"), Qt::LeftButton);
    QCOMPARE(status->text(), QStringLiteral("Selected: 0 Singles, 0 Doubles, 0 Triples.  "
                                            "Full Wheel: 0 combinations."));
    QVERIFY(!Find<QPushButton>(&w, "btnFullWheel")->isEnabled());

    // The menu items reach the same state as the buttons, checked here through CountSelection's
    // product.
    Find<QAction>(&w, "mnuSelectAll")->trigger();
    QCOMPARE(CountSelection(st).Product, 14348907);
    Find<QAction>(&w, "mnuClearAll")->trigger();
    QCOMPARE(CountSelection(st).Product, 0);
    for (int p = 1; p <= 15; ++p) {
        QCOMPARE(int(st.Selection[p].Count), 0);
    }
}

void TestMainWindow::relayoutHidesRowsAndClearsMarks()
{
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Fifteen", 15);
    pf.AddGame("b", "Ten", 10);
    pf.WriteSettings("Fifteen", "English");
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    // Marks all three outcomes on all 15 pairs of the first game.
    w.SelectAll();
    QCOMPARE(int(st.Selection[15].Count), 3);

    // Another game: rows above its count hidden, every mark cleared.
    st.CurrentGame = 2;
    w.LayoutRows();
    w.Recount();
    for (int p = 1; p <= 15; ++p) {
        for (int o = 0; o < 3; ++o) {
            QVERIFY(!w.IsMarked(p, o));
        }
        QCOMPARE(int(st.Selection[p].Count), 0);
        QCOMPARE(Find<QLabel>(&w, Picture(p, 0, false))->isHidden(), p > 10);
    }
    // Row 2 sits one 36-pixel step below row 1, at 66.
    QCOMPARE(Find<QLineEdit>(&w, "edtTL02")->y(), 30 + 36);
    // Select All now marks ten pairs only.
    w.SelectAll();
    // Only the ten shown pairs get triples; pair 11 stays empty.
    QCOMPARE(CountSelection(st).Triples, 10);
    QCOMPARE(int(st.Selection[11].Count), 0);
}

void TestMainWindow::clearTeamsEmptiesHiddenRowsToo()
{
    guitest::ProgramFolder pf;
    pf.AddGame("b", "Ten", 10);
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    w.ToggleOutcome(3, 1);
    Find<QLineEdit>(&w, "edtTL01")->setText("Home");
    Find<QLineEdit>(&w, "edtTR10")->setText("Away");
    // Row 14 is hidden in a 10-pair game, yet Clear Teams must empty its text as well.
    Find<QLineEdit>(&w, "edtTL14")->setText("Hidden");
    QTest::mouseClick(Find<QPushButton>(&w, "btnClearTeams"), Qt::LeftButton);
    for (int p = 1; p <= 15; ++p) {
        const QString nn = QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
        QVERIFY(Find<QLineEdit>(&w, "edtTL" + nn)->text().isEmpty());
        QVERIFY(Find<QLineEdit>(&w, "edtTR" + nn)->text().isEmpty());
    }
    // Marks are not touched.
    QVERIFY(w.IsMarked(3, 1));
}

void TestMainWindow::ticketFoldersCreatedOnceExistingLeftAlone()
{
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Alpha", 13);
    // A file already in tickets/12 must survive folder creation byte for byte.
    pf.WriteFile("tickets/12/kept.txt", "ticket bytes\r\n");
    {
        AppState st;
        st.ProgramFolder = pf.Path();
        TfrmMain w(st);
    }
    // One folder per pair count from 10 to 15.
    for (int n = 10; n <= 15; ++n) {
        QVERIFY(QDir(pf.Path() + "tickets/" + QString::number(n)).exists());
    }
    QCOMPARE(pf.ReadFile("tickets/12/kept.txt"), QByteArray("ticket bytes\r\n"));

    // Deleted between runs: made again at the next start, the others untouched.
    QVERIFY(QDir(pf.Path() + "tickets/13").removeRecursively());
    pf.WriteFile("tickets/14/other.txt", "x");
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    QVERIFY(QDir(pf.Path() + "tickets/13").exists());
    QCOMPARE(pf.ReadFile("tickets/14/other.txt"), QByteArray("x"));
    QCOMPARE(pf.ReadFile("tickets/12/kept.txt"), QByteArray("ticket bytes\r\n"));
}

void TestMainWindow::activationWritesTheSettingsFile()
{
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Alpha", 13);
    pf.AddGame("b", "Beta", 14);
    pf.WriteSettings("Beta", "Deutsch");
    // The Deutsch language file holds English contents, so only the stored name differs.
    pf.WriteFile("languages/Deutsch.lng", guitest::EnglishLanguageFile());
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    pf.WriteFile("ravolin.ini", "stale");

    // The real activation event rewrites the file.
    QEvent activate(QEvent::WindowActivate);
    // Sends the real activation event rather than calling FormActivate.
    QApplication::sendEvent(&w, &activate);
    const QByteArray expected = guitest::CrLf(
        {"[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", "Beta", "[LANGUAGE]", "Deutsch"});
    QCOMPARE(pf.ReadFile("ravolin.ini"), expected);

    // A message box that closed over the main window does not count as a return.
    guitest::MessageRecorder boxes;
    pf.WriteFile("ravolin.ini", "stale");
    // MessageRecorder catches the box instead of showing it. The activation that follows it writes
    // nothing, and the file stays "stale".
    rav::ShowMessage(&w, QMessageBox::Information, "Ravolin", "note");
    QApplication::sendEvent(&w, &activate);
    QCOMPARE(pf.ReadFile("ravolin.ini"), QByteArray("stale"));
    // The next return from another window applies again.
    QEvent deactivate(QEvent::WindowDeactivate);
    // A deactivation in between makes the next activation count as a return again.
    QApplication::sendEvent(&w, &deactivate);
    QApplication::sendEvent(&w, &activate);
    QCOMPARE(pf.ReadFile("ravolin.ini"), expected);

    // "&" in front of a language name is dropped before it is stored.
    w.ApplyLanguage("&English");
    QCOMPARE(st.LanguageName, QStringLiteral("English"));
    QVERIFY(pf.ReadFile("ravolin.ini").endsWith("[LANGUAGE]\r\nEnglish\r\n"));

    // A settings file that cannot be written is reported, and the old one stays.
    QVERIFY(QFile::remove(pf.Path() + "ravolin.ini"));
    // A directory named ravolin.ini makes writing the file fail.
    QVERIFY(QDir(pf.Path()).mkdir("ravolin.ini"));
    w.FormActivate();
    // Two messages: the earlier "note" and the write error.
    QCOMPARE(boxes.Messages.size(), 2);
    QCOMPARE(boxes.Messages.last().Icon, QMessageBox::Critical);
    QCOMPARE(boxes.Messages.last().Caption, QStringLiteral("Ravolin"));
    QCOMPARE(boxes.Messages.last().Text, QStringLiteral("File access denied"));
}

void TestMainWindow::menusAndShortcuts()
{
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Alpha", 13);
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);

    struct Item {
        const char* name;
        const char* caption;
        QKeySequence key;
    };
    const Item items[] = {
        {"mnuTickets", "Tickets", QKeySequence(Qt::Key_F2)},
        {"mnuNewGame", "New Game", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"mnuOpenGame", "Open Game", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuExit", "E&xit", QKeySequence()},
        {"mnuSelectAll", "Select All ", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuClearAll", "Clear All", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"mnuContents", "Contents", QKeySequence(Qt::Key_F1)},
        {"mnuAbout", "About", QKeySequence()},
    };
    for (const Item& i : items) {
        auto* a = Find<QAction>(&w, i.name);
        QCOMPARE(a->text(), QLatin1String(i.caption));
        QCOMPARE(a->shortcut(), i.key);
    }
    // The File menu's separators stand after "Tickets" and after "Open Game".
    auto* file = Find<QMenu>(&w, "mnuFile");
    QCOMPARE(file->title(), QStringLiteral("&File"));
    const QList<QAction*> actions = file->actions();
    // Six entries: Tickets, a separator, New Game, Open Game, a separator and Exit.
    QCOMPARE(actions.size(), 6);
    QVERIFY(actions[1]->isSeparator());
    QVERIFY(actions[4]->isSeparator());
    QCOMPARE(Find<QMenu>(&w, "mnuSelection")->title(), QStringLiteral("Selection"));
    QCOMPARE(Find<QMenu>(&w, "mnuLanguage")->title(), QStringLiteral("Language"));
    QCOMPARE(Find<QMenu>(&w, "mnuHelp")->title(), QStringLiteral("&Help"));

    // Ten language places; only the first is visible until the list fills them.
    QCOMPARE(Find<QAction>(&w, "mnuLang01")->text(), QStringLiteral("English"));
    for (int k = 2; k <= 10; ++k) {
        QVERIFY(!Find<QAction>(&w, QStringLiteral("mnuLang%1").arg(k, 2, 10, QLatin1Char('0')))
                     ->isVisible());
    }

    // Ctrl+A and Ctrl+D typed where the focus is, a team box or a bound box,
    // run the menu's commands; the box keeps its text as it was.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* home = Find<QLineEdit>(&w, "edtTL01");
    home->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Home");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(home));
    // In a line edit, Ctrl+A would normally select its text. Instead it reaches the menu command,
    // which marks 13 triples and selects no text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(CountSelection(st).Triples, 13);
    QVERIFY(!home->hasSelectedText());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(CountSelection(st).Triples, 0);
    QCOMPARE(home->text(), QStringLiteral("Home"));
    // Panel 1 holds the bound boxes, where the same shortcuts must also work.
    w.ShowPanel(1);
    Find<QLineEdit>(&w, "edtMax1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(CountSelection(st).Triples, 13);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtMax1"));
}

void TestMainWindow::firstShowingAppliesTheLanguageOnce()
{
    // No window system activates the window: the first showing applies the
    // language, writes the status line and the settings file.
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Alpha", 13);
    pf.WriteSettings("Alpha", "English");
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    pf.WriteFile("ravolin.ini", "stale");
    // Before the language is applied, the status line's words are still empty, so it starts with
    // ": 0 ".
    QVERIFY(Find<QLabel>(&w, "lblStatus")->text().startsWith(QStringLiteral(": 0 ")));
    // No activation event is sent, so whatever happens next comes from showing alone.
    w.setAttribute(Qt::WA_ShowWithoutActivating);
    w.show();
    QCOMPARE(Find<QLabel>(&w, "lblStatus")->text(),
             QStringLiteral("Selected: 0 Singles, 0 Doubles, 0 Triples.  Full Wheel: 0 combinations."));
    QVERIFY(pf.ReadFile("ravolin.ini").endsWith("[LANGUAGE]\r\nEnglish\r\n"));
    // Only the first showing counts.
    pf.WriteFile("ravolin.ini", "stale");
    // Hiding and showing again leaves the stale file alone.
    w.hide();
    w.show();
    QCOMPARE(pf.ReadFile("ravolin.ini"), QByteArray("stale"));
}

void TestMainWindow::panelsSwitch()
{
    guitest::ProgramFolder pf;
    pf.AddGame("a", "Alpha", 13);
    AppState st;
    st.ProgramFolder = pf.Path();
    TfrmMain w(st);
    auto* stack = Find<QStackedWidget>(&w, "panels");
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pnlMain"));
    QTest::mouseClick(Find<QPushButton>(&w, "btnCondWheels"), Qt::LeftButton);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pnlConditions"));
    // btnMenu01 returns from the conditions panel and btnMenu02 from the abbreviated panel.
    QTest::mouseClick(Find<QPushButton>(&w, "btnMenu01"), Qt::LeftButton);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pnlMain"));
    QTest::mouseClick(Find<QPushButton>(&w, "btnAbbWheel"), Qt::LeftButton);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pnlAbb"));
    QTest::mouseClick(Find<QPushButton>(&w, "btnMenu02"), Qt::LeftButton);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pnlMain"));
    // The bound boxes hold their initial texts and take two characters.
    QCOMPARE(Find<QLineEdit>(&w, "edtMax1")->text(), QStringLiteral("7"));
    QCOMPARE(Find<QLineEdit>(&w, "edtMaxX")->text(), QStringLiteral("5"));
    QCOMPARE(Find<QLineEdit>(&w, "edtMax2")->text(), QStringLiteral("3"));
    QCOMPARE(Find<QLineEdit>(&w, "edtMinX")->text(), QStringLiteral("0"));
    // The bound boxes accept at most two characters.
    QCOMPARE(Find<QLineEdit>(&w, "edtMin2")->maxLength(), 2);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
