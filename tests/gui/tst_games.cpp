// The New Game and Open Game dialogs: the game file written and the table
// reloaded with the open game kept; the Open list built from the folder and
// sorted; opening a game and what it resets; the settings written in any case.
#include "guitest_language.h"

#include "games/uniGameList.h"
#include "games/uniNewGame.h"
#include "games/uniOpen.h"
#include "widgets/uniMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace rav;
using guitest::Find;
using langtest::MainFixture;

namespace {

QStringList Rows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        rows << list->item(i)->text();
    }
    return rows;
}

// True unless the pair's number label has been hidden. The label name pads the pair to two digits
// (pair 5 gives "lblBroj05"). isHidden() is used rather than isVisible() because it reports only
// an explicit hide, so it works while the main window itself is not shown.
bool RowShown(TfrmMain& w, int pair)
{
    return !Find<QLabel>(&w, QStringLiteral("lblBroj%1").arg(pair, 2, 10, QLatin1Char('0')))
                ->isHidden();
}

// Sorted names of the regular files in the folder's data directory. Path() is joined to "data"
// with no separator, as in the other folder paths here. Hidden files are not listed.
QStringList DataFiles(const guitest::ProgramFolder& pf)
{
    return QDir(pf.Path() + "data").entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each private slot is one test case, run by QTEST_MAIN in declaration order. Every case builds
// its own MainFixture, so no state passes between them.
class TestGames : public QObject {
    Q_OBJECT
private slots:
    void newGameLayout();
    void newGameWritesTheFileAndKeepsTheOpenGame();
    void newGameWithoutLettersOrDigitsDoesNothing();
    void newGameCancelWritesNothing();
    void newGameReplacingTheOpenGamesFile();
    void newGameAsksBeforeReplacingAnotherGame();
    void hundredGamesAtMost();
    void openListIsSortedAndBuiltFromTheFolder();
    void openTenPairsAfterFifteen();
    void openingTheOpenGameClearsTheMarks();
    void twoGamesWithOneName();
    void openWithoutASelectionStillWritesTheSettings();
    void gameAddedWhileRunningCanBeOpened();
    void openListHoldsTwoHundredGames();
    void menuEntriesShowTheDialogsModally();
};

void TestGames::newGameLayout()
{
    MainFixture f({ { "a", "Alpha", 13 } }, "Alpha", "English");
    f.Start();
    TfrmNewGame* d = f.Forms().frmNewGame;
    QCOMPARE(d->parentWidget(), f.main.get());
    QCOMPARE(d->windowTitle(), QStringLiteral("New Game"));
    QCOMPARE(d->size(), QSize(403, 128));
    QCOMPARE(Find<QLabel>(d, "lblName")->text(), QStringLiteral("Name:"));
    QCOMPARE(Find<QLabel>(d, "lblPairs")->text(), QStringLiteral("Pairs:"));
    QCOMPARE(Find<QLineEdit>(d, "txtName")->maxLength(), 30);
    QVERIFY(Find<QLineEdit>(d, "txtName")->text().isEmpty());
    auto* pairs = Find<QComboBox>(d, "cmbPairs");
    QVERIFY(!pairs->isEditable());
    // The six entries run from 10 to 15, so entry i means i + 10 pairs. The default, entry 1, is
    // 11; the later tests use 4 for 14, 0 for 10 and 5 for 15.
    QCOMPARE(pairs->count(), 6);
    QCOMPARE(pairs->itemText(0), QStringLiteral("10"));
    QCOMPARE(pairs->itemText(5), QStringLiteral("15"));
    QCOMPARE(pairs->currentText(), QStringLiteral("11"));
    QCOMPARE(Find<QPushButton>(d, "btnOK")->text(), QStringLiteral("OK"));
    QCOMPARE(Find<QPushButton>(d, "btnCancel")->text(), QStringLiteral("Cancel"));

    TfrmOpen* o = f.Forms().frmOpen;
    QCOMPARE(o->windowTitle(), QStringLiteral("Open Game"));
    QCOMPARE(o->size(), QSize(337, 354));
    QCOMPARE(Find<QPushButton>(o, "btnOpen")->text(), QStringLiteral("Open"));
    // The Open dialog's cancel button is named "btncancel" in lower case, unlike "btnCancel" in
    // New Game. Find matches the exact object name, so the spelling matters.
    QCOMPARE(Find<QPushButton>(o, "btncancel")->text(), QStringLiteral("Cancel"));
    QVERIFY(Find<QListWidget>(o, "lstLutrije") != nullptr);
}

void TestGames::newGameWritesTheFileAndKeepsTheOpenGame()
{
    MainFixture f(
        { { "Sundaypools", "Sunday pools", 13 }, { "b", "Beta", 12 } }, "Sunday pools", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    f.main->ToggleOutcome(1, 0);
    f.main->ToggleOutcome(2, 1);
    const int before = f.st->CurrentGame;
    QCOMPARE(f.st->Games[before].Name, QStringLiteral("Sunday pools"));

    TfrmNewGame* d = f.Forms().frmNewGame;
    d->show();
    Find<QLineEdit>(d, "txtName")->setText(QStringLiteral("My game #1"));
    // Entry 4 is 14 pairs, the "14" written as the third line of the file below.
    Find<QComboBox>(d, "cmbPairs")->setCurrentIndex(4);
    QTest::mouseClick(Find<QPushButton>(d, "btnOK"), Qt::LeftButton);

    // The file stem keeps only the name's letters and digits: "My game #1" becomes "Mygame1". The
    // full name is stored on the second line.
    QCOMPARE(f.folder.ReadFile("data/Mygame1.def"),
        guitest::CrLf({ "[DO NOT CHANGE THIS FILE]", "My game #1", "14", "10" }));
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The table is read again: the new game is in it, the open game is kept by
    // name although its place in the table moved.
    QCOMPARE(f.st->GameCount, 3);
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Sunday pools"));
    QVERIFY(f.st->CurrentGame != before);
    QCOMPARE(f.st->CurrentPairs(), 13);
    // The marks set before the dialog opened survive the reload because the open game is found
    // again by name.
    QVERIFY(f.main->IsMarked(1, 0));
    QVERIFY(f.main->IsMarked(2, 1));
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Ravolin - Sunday pools"));
    QVERIFY(boxes.Messages.isEmpty());

    // The dialog keeps the last name and pair count for its next use.
    QCOMPARE(Find<QLineEdit>(d, "txtName")->text(), QStringLiteral("My game #1"));
    QCOMPARE(Find<QComboBox>(d, "cmbPairs")->currentText(), QStringLiteral("14"));
}

void TestGames::newGameWithoutLettersOrDigitsDoesNothing()
{
    MainFixture f({ { "a", "Alpha", 13 } }, "Alpha", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    TfrmNewGame* d = f.Forms().frmNewGame;
    // Set to Rejected first, so that a result still Rejected after each click proves OK did not
    // accept.
    d->setResult(QDialog::Rejected);
    d->show();
    // Spaces only, dashes only and empty: each leaves no letters or digits for a file stem. The
    // dialog must stay open, write no file and show no message.
    for (const QString& name : { QStringLiteral("    "), QStringLiteral("---"), QString() }) {
        Find<QLineEdit>(d, "txtName")->setText(name);
        d->btnOKClick();
        QVERIFY(d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }
    QCOMPARE(DataFiles(f.folder), QStringList({ "a.def" }));
    QCOMPARE(f.st->GameCount, 1);
    QVERIFY(boxes.Messages.isEmpty());
    d->hide();
}

void TestGames::newGameCancelWritesNothing()
{
    MainFixture f({ { "a", "Alpha", 13 } }, "Alpha", "English");
    f.Start();
    TfrmNewGame* d = f.Forms().frmNewGame;
    d->show();
    Find<QLineEdit>(d, "txtName")->setText(QStringLiteral("Gamma"));
    QTest::mouseClick(Find<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(DataFiles(f.folder), QStringList({ "a.def" }));
}

void TestGames::newGameReplacingTheOpenGamesFile()
{
    // The same name writes the same file: the open game now has 10 pairs, and
    // the coupon follows it instead of showing 13 rows of a 10-pair game.
    MainFixture f({ { "Sundaypools", "Sunday pools", 13 } }, "Sunday pools", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    // Marks are made first so the test can see that replacing the open game's file clears them
    // (Triples back to 0).
    f.main->SelectAll();
    TfrmNewGame* d = f.Forms().frmNewGame;
    Find<QLineEdit>(d, "txtName")->setText(QStringLiteral("Sunday pools"));
    Find<QComboBox>(d, "cmbPairs")->setCurrentIndex(0);
    d->btnOKClick();
    QCOMPARE(f.st->GameCount, 1);
    QCOMPARE(f.st->CurrentPairs(), 10);
    // With 10 pairs the coupon shows rows up to 10 and hides row 11 onward.
    QVERIFY(RowShown(*f.main, 10));
    QVERIFY(!RowShown(*f.main, 11));
    QCOMPARE(CountSelection(*f.st).Triples, 0);
    QVERIFY(!f.main->IsMarked(1, 0));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestGames::newGameAsksBeforeReplacingAnotherGame()
{
    MainFixture f({ { "Sundaypools", "Sunday pools", 13 }, { "b", "Beta", 12 } }, "Beta", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    const QByteArray old = f.folder.ReadFile("data/Sundaypools.def");
    TfrmNewGame* d = f.Forms().frmNewGame;
    d->show();
    // "Sunday-pools" loses its dash and gives the stem "Sundaypools", the file of a game that is
    // not open. That is why a Yes/No question comes first.
    Find<QLineEdit>(d, "txtName")->setText(QStringLiteral("Sunday-pools"));
    Find<QComboBox>(d, "cmbPairs")->setCurrentIndex(0);
    {
        // Answers No. The old file must stay byte for byte, and the dialog stays open with its
        // result unchanged.
        guitest::QuestionRecorder no(false);
        d->setResult(QDialog::Rejected);
        d->btnOKClick();
        QCOMPARE(no.Questions, QStringList{ QStringLiteral("Replace the game \"Sunday pools\"?") });
        QCOMPARE(f.folder.ReadFile("data/Sundaypools.def"), old);
        QVERIFY(d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }
    guitest::QuestionRecorder yes(true);
    d->btnOKClick();
    QCOMPARE(f.folder.ReadFile("data/Sundaypools.def"),
        guitest::CrLf({ "[DO NOT CHANGE THIS FILE]", "Sunday-pools", "10", "10" }));
    QVERIFY(!d->isVisible());
    // Replacing another game's file leaves the open game, Beta, selected.
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Beta"));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestGames::hundredGamesAtMost()
{
    MainFixture f({}, "Game 099", "English");
    // Padding to three digits makes the file order match the name order: i = 7 gives "g007" and
    // "Game 007". "Game 099" is therefore the last of the hundred.
    for (int i = 0; i < 100; ++i) {
        f.folder.AddGame(QStringLiteral("g%1").arg(i, 3, 10, QLatin1Char('0')),
            QStringLiteral("Game %1").arg(i, 3, 10, QLatin1Char('0')), 13);
    }
    f.Start();
    guitest::MessageRecorder boxes;
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Game 099"));
    f.main->ToggleOutcome(1, 0);

    // A 101st game is refused, before it could push the open game out of the table.
    TfrmNewGame* d = f.Forms().frmNewGame;
    d->show();
    Find<QLineEdit>(d, "txtName")->setText(QStringLiteral("Aaa"));
    // The stem "Aaa" names no existing file, so it would be a 101st game. It is refused with the
    // limit warning, and the dialog stays open.
    d->btnOKClick();
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(boxes.Messages[0].Text, f.st->Words.LangGameLimit);
    QVERIFY(!f.folder.Exists("data/Aaa.def"));
    QVERIFY(d->isVisible());
    // Replacing a game that is there already adds none.
    {
        guitest::QuestionRecorder yes(true);
        Find<QLineEdit>(d, "txtName")->setText(QStringLiteral("g000"));
        // "g000" is an existing file, so the question is asked once, Yes replaces it, and no
        // message is added. The file then holds the new name "g000".
        d->btnOKClick();
        QCOMPARE(yes.Questions.size(), 1);
    }
    QVERIFY(!d->isVisible());
    QCOMPARE(boxes.Messages.size(), 1);
    QVERIFY(f.folder.ReadFile("data/g000.def").contains("\r\ng000\r\n"));

    // A file added by other means that sorts first: the open game and its marks
    // stay, and the game beyond the hundred is refused with a message.
    f.folder.AddGame("a", "Added", 11);
    TfrmOpen* o = f.Forms().frmOpen;
    o->FormActivate();
    auto* list = Find<QListWidget>(o, "lstLutrije");
    // The list is read from the folder, so all 101 files appear even though the table stops at a
    // hundred. "Added" sorts before every "Game" name.
    QCOMPARE(list->count(), 101);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Added"));
    list->setCurrentRow(0);
    o->btnOpenClick();
    QCOMPARE(boxes.Messages.size(), 2);
    QCOMPARE(boxes.Messages[1].Text, f.st->Words.LangGameBeyondLimit);
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Game 099"));
    QVERIFY(f.main->IsMarked(1, 0));
    // A game within the table still opens.
    list->setCurrentRow(50);
    const QString chosen = list->item(50)->text();
    o->btnOpenClick();
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, chosen);
    QCOMPARE(boxes.Messages.size(), 2);
}

void TestGames::openListIsSortedAndBuiltFromTheFolder()
{
    MainFixture f({ { "g1", "beta", 13 }, { "g2", "Gamma", 12 }, { "g3", "alpha", 10 },
                      { "g4", "Alpha", 11 } },
        "beta", "English");
    // A pair count that is not a number ("many") must keep this file out of the list built below.
    f.folder.WriteFile(
        "data/broken.def", guitest::CrLf({ "[DO NOT CHANGE THIS FILE]", "Broken", "many", "10" }));
    f.Start();
    TfrmOpen* o = f.Forms().frmOpen;
    auto* list = Find<QListWidget>(o, "lstLutrije");
    o->FormActivate();
    // The order ignores case ("beta" before "Gamma"). On the tie, "Alpha" comes before "alpha"
    // even though its file g4 comes after g3.
    QCOMPARE(Rows(list), QStringList({ "Alpha", "alpha", "beta", "Gamma" }));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->item(0)->isSelected());

    // Rebuilt at every activation, from the folder.
    QVERIFY(QFile::remove(f.folder.Path() + "data/g2.def"));
    f.folder.AddGame("g5", "Delta", 14);
    // The row is moved away so the next activation can be seen putting the selection back on row
    // 0.
    list->setCurrentRow(2);
    o->FormActivate();
    QCOMPARE(Rows(list), QStringList({ "Alpha", "alpha", "beta", "Delta" }));
    QCOMPARE(list->currentRow(), 0);

    // An empty folder leaves an empty list with nothing selected.
    for (const QString& file : DataFiles(f.folder)) {
        QFile::remove(f.folder.Path() + "data/" + file);
    }
    o->FormActivate();
    QCOMPARE(list->count(), 0);
    QVERIFY(list->selectedItems().isEmpty());
}

void TestGames::openTenPairsAfterFifteen()
{
    MainFixture f({ { "fifteen", "Fifteen", 15 }, { "ten", "Ten", 10 } }, "Fifteen", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    f.Activate();
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad1")->text(), QStringLiteral("14 of 15"));
    f.main->SelectAll();
    QVERIFY(RowShown(*f.main, 15));

    TfrmOpen* o = f.Forms().frmOpen;
    o->show();
    o->FormActivate();
    auto* list = Find<QListWidget>(o, "lstLutrije");
    // Looks the row up by text, since the sorted position of "Ten" is not assumed.
    list->setCurrentRow(Rows(list).indexOf("Ten"));
    QTest::mouseClick(Find<QPushButton>(o, "btnOpen"), Qt::LeftButton);

    QVERIFY(!o->isVisible());
    QCOMPARE(o->result(), int(QDialog::Accepted));
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Ten"));
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Ravolin - Ten"));
    // Every one of the 15 rows is checked: only the first 10 stay shown after switching to a
    // 10-pair game.
    for (int p = 1; p <= 15; ++p) {
        QCOMPARE(RowShown(*f.main, p), p <= 10);
    }
    // The three radio captions follow the pair count n as n-1, n-2 and n-3 of n, so 15 pairs gave
    // "14 of 15" and 10 give "9 of 10".
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad1")->text(), QStringLiteral("9 of 10"));
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad2")->text(), QStringLiteral("8 of 10"));
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad3")->text(), QStringLiteral("7 of 10"));
    QCOMPARE(CountSelection(*f.st).Triples, 0);
    // The settings file records the game just opened under LAST OPENED and keeps the language.
    QCOMPARE(f.folder.ReadFile("ravolin.ini"),
        guitest::CrLf(
            { "[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", "Ten", "[LANGUAGE]", "English" }));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestGames::openingTheOpenGameClearsTheMarks()
{
    MainFixture f({ { "a", "Alpha", 12 } }, "Alpha", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    f.Activate();
    // Selecting all enables the Full Wheel button. The test then checks that reopening turns it
    // off again.
    f.main->SelectAll();
    QVERIFY(Find<QPushButton>(f.main.get(), "btnFullWheel")->isEnabled());
    Find<QLineEdit>(f.main.get(), "edtTL01")->setText(QStringLiteral("Home"));
    TfrmOpen* o = f.Forms().frmOpen;
    o->FormActivate();
    // FormActivate selects row 0, the only game Alpha, so this reopens the game that is already
    // open.
    o->btnOpenClick();
    QCOMPARE(CountSelection(*f.st).Triples, 0);
    QVERIFY(!f.main->IsMarked(3, 2));
    QVERIFY(!Find<QPushButton>(f.main.get(), "btnFullWheel")->isEnabled());
    QCOMPARE(Find<QLabel>(f.main.get(), "lblStatus")->text(),
        QStringLiteral("Selected: 0 Singles, 0 Doubles, 0 Triples.  Full Wheel: 0 combinations."));
    // Team names are a notepad: opening a game leaves them.
    QCOMPARE(Find<QLineEdit>(f.main.get(), "edtTL01")->text(), QStringLiteral("Home"));
}

void TestGames::twoGamesWithOneName()
{
    MainFixture f(
        { { "a", "Same", 12 }, { "b", "Same", 14 }, { "c", "Other", 10 } }, "Other", "English");
    for (int row : { 1, 2 }) {
        f.Start();
        TfrmOpen* o = f.Forms().frmOpen;
        auto* list = Find<QListWidget>(o, "lstLutrije");
        o->FormActivate();
        // "Other" sorts first, so rows 1 and 2 are the two "Same" entries. The test opens each in
        // turn.
        QCOMPARE(Rows(list), QStringList({ "Other", "Same", "Same" }));
        list->setCurrentRow(row);
        o->btnOpenClick();
        // Either row opens the later game of that name in the table.
        QCOMPARE(f.st->CurrentGame, 2);
        // The game with 14 pairs is the one picked from either row. The coupon shows row 14 and
        // hides row 15.
        QCOMPARE(f.st->CurrentPairs(), 14);
        QVERIFY(RowShown(*f.main, 14));
        QVERIFY(!RowShown(*f.main, 15));
    }
}

void TestGames::openWithoutASelectionStillWritesTheSettings()
{
    MainFixture f({ { "a", "Alpha", 13 }, { "b", "Beta", 11 } }, "Beta", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    f.Activate();
    f.main->ToggleOutcome(1, 0);
    TfrmOpen* o = f.Forms().frmOpen;
    o->show();
    o->FormActivate();
    auto* list = Find<QListWidget>(o, "lstLutrije");
    list->clearSelection();
    // Stale contents in the file and in the radio caption make it visible that the Open click
    // rewrites both even without a selection.
    f.folder.WriteFile("ravolin.ini", "stale");
    Find<QRadioButton>(f.main.get(), "rad1")->setText(QStringLiteral("stale"));
    o->btnOpenClick();
    QVERIFY(o->isVisible());
    QCOMPARE(f.folder.ReadFile("ravolin.ini"),
        guitest::CrLf(
            { "[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", "Beta", "[LANGUAGE]", "English" }));
    // Refreshed from the game still open, Beta with 11 pairs, hence "10 of 11". The marks stay.
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad1")->text(), QStringLiteral("10 of 11"));
    QVERIFY(f.main->IsMarked(1, 0));

    // Cancel closes it and changes nothing.
    f.folder.WriteFile("ravolin.ini", "stale");
    QTest::mouseClick(Find<QPushButton>(o, "btncancel"), Qt::LeftButton);
    QVERIFY(!o->isVisible());
    QCOMPARE(f.folder.ReadFile("ravolin.ini"), QByteArray("stale"));
    QVERIFY(f.main->IsMarked(1, 0));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestGames::gameAddedWhileRunningCanBeOpened()
{
    MainFixture f({ { "b", "Beta", 13 } }, "Beta", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    QCOMPARE(f.st->GameCount, 1);
    // Written by other means after the game table was loaded; it sorts first.
    f.folder.AddGame("a", "Late", 11);
    TfrmOpen* o = f.Forms().frmOpen;
    o->FormActivate();
    auto* list = Find<QListWidget>(o, "lstLutrije");
    QCOMPARE(Rows(list), QStringList({ "Beta", "Late" }));
    list->setCurrentRow(1);
    o->btnOpenClick();
    // Opening the late game reloads the table, which now counts two games.
    QCOMPARE(f.st->GameCount, 2);
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Late"));
    QCOMPARE(f.st->CurrentPairs(), 11);
    QVERIFY(RowShown(*f.main, 11));
    QVERIFY(!RowShown(*f.main, 12));
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Ravolin - Late"));
    QVERIFY(f.folder.ReadFile("ravolin.ini").contains("\r\nLate\r\n"));

    // A game whose file went away after the list was built is not opened; the
    // list is read again and the open game stays.
    o->FormActivate();
    list->setCurrentRow(0); // Beta
    // The file is removed after the list was built and the row chosen, so the click meets a
    // missing file. It shows no message.
    QVERIFY(QFile::remove(f.folder.Path() + "data/b.def"));
    o->btnOpenClick();
    QCOMPARE(f.st->Games[f.st->CurrentGame].Name, QStringLiteral("Late"));
    QCOMPARE(Rows(list), QStringList({ "Late" }));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestGames::openListHoldsTwoHundredGames()
{
    // The empty last-opened name means no game is asked for at start-up.
    MainFixture f({}, "", "English");
    for (int i = 0; i < 205; ++i) {
        f.folder.AddGame(QStringLiteral("g%1").arg(i, 3, 10, QLatin1Char('0')),
            QStringLiteral("Game %1").arg(i, 3, 10, QLatin1Char('0')), 13);
    }
    f.Start();
    // With 205 files the table keeps 100 games while the Open list keeps 200. The last list row is
    // "Game 199", so the list takes files in name order up to that count.
    QCOMPARE(f.st->GameCount, 100);
    TfrmOpen* o = f.Forms().frmOpen;
    o->FormActivate();
    auto* list = Find<QListWidget>(o, "lstLutrije");
    QCOMPARE(list->count(), 200);
    QCOMPARE(list->item(199)->text(), QStringLiteral("Game 199"));
}

void TestGames::menuEntriesShowTheDialogsModally()
{
    MainFixture f({ { "a", "Alpha", 13 }, { "b", "Beta", 10 } }, "Alpha", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    f.main->show();
    // Waits until the window is on screen, so the dialogs shown from its menu can become the
    // active modal window.
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));

    QWidget* seen = nullptr;
    int rows = -1;
    // A zero-delay timer runs inside the dialog's modal event loop, started by trigger(). It
    // records the active modal widget and the row count, then clicks Cancel. trigger() returns
    // only after that, so the checks below see the recorded values.
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        // The list is filled when the dialog becomes the active window.
        auto* list = Find<QListWidget>(f.Forms().frmOpen, "lstLutrije");
        (void)QTest::qWaitFor([&] { return list->count() > 0; }, 3000);
        rows = list->count();
        Find<QPushButton>(f.Forms().frmOpen, "btncancel")->click();
    });
    Find<QAction>(f.main.get(), "mnuOpenGame")->trigger();
    QCOMPARE(seen, static_cast<QWidget*>(f.Forms().frmOpen));
    QCOMPARE(rows, 2);

    seen = nullptr;
    // The same pattern for New Game: the timer records the modal widget and cancels the dialog so
    // trigger() can return.
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        Find<QPushButton>(f.Forms().frmNewGame, "btnCancel")->click();
    });
    Find<QAction>(f.main.get(), "mnuNewGame")->trigger();
    QCOMPARE(seen, static_cast<QWidget*>(f.Forms().frmNewGame));
    QVERIFY(boxes.Messages.isEmpty());
    f.main->hide();
}

QTEST_MAIN(TestGames)
#include "tst_games.moc"
