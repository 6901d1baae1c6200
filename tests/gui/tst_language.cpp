// Languages on the windows: every key reaching its controls in every window
// that exists, the Language menu, the start-up fallback, a vanished file, and
// the character set chosen by the language's name.
#include "guitest_language.h"

#include "language/uniLangWidgets.h"
#include "widgets/uniMessages.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace rav;
using guitest::Find;
using langtest::Caption;
using langtest::LanguageFile;
using langtest::MainFixture;

namespace {

// Each game's last number is its count of pairs, from which the guarantee captions count down: 13
// gives "12 od 13", 10 gives "9 of 10".
const std::vector<std::tuple<QString, QString, int>> kGames
    = { { "Sundaypools", "Sunday pools", 13 }, { "Short", "Short", 10 } };

// Every object named `control` in `window`, outside the windows it owns.
QList<QObject*> Named(QWidget* window, const QString& control)
{
    // An object is kept unless some widget between it and `window`, other than the object itself,
    // is a window of its own. Menus are exempt because a QMenu is a top-level popup, so without
    // that check every menu entry would be dropped. Example: an action under a QMenu under the
    // main window is kept.
    QList<QObject*> found;
    for (QObject* o : window->findChildren<QObject*>(control)) {
        QObject* p = o;
        bool inside = true;
        while (p != nullptr && p != window) {
            auto* w = qobject_cast<QWidget*>(p);
            if (w != nullptr && w != o && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr) {
                inside = false;
            }
            p = p->parent();
        }
        if (inside) {
            found.append(o);
        }
    }
    return found;
}

} // namespace

// Each slot builds its own MainFixture, so no language, settings file or window state carries over
// from one test to the next.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void everyKeyReachesItsControlsInEveryWindow();
    void missingKeyKeepsThePreviousCaption();
    void sameLanguageTwiceIsStable();
    void menuOffersTenLanguagesAndChecksTheStoredOne();
    void menuChoiceMovesTheCheckAndStoresTheName();
    void leadingAmpersandInACaption();
    void startUpFallsBackToEnglish();
    void chosenLanguageWhoseFileHasGone();
    void storedNameInAnotherCase();
    void characterSetFollowsTheExactName();
    void windowsNotYetCreatedAreSkipped();
};

// Loads the shipped Hrvatski file with every window created, then checks each target of the key
// table against the caption that file gives it.
void TestLanguage::everyKeyReachesItsControlsInEveryWindow()
{
    MainFixture f(kGames, "Sunday pools", "Hrvatski");
    f.folder.WriteFile("languages/Hrvatski.lng", langtest::Shipped("Hrvatski.lng"));
    f.Start();
    guitest::MessageRecorder boxes;
    // Activating the main window applies the stored language, and no message box means every file
    // and key was found.
    f.Activate();
    QVERIFY(boxes.Messages.isEmpty());

    const QList<tLangEntry> entries = ReadLanguageFile(*f.st, QStringLiteral("Hrvatski"));
    // The shipped file holds exactly one entry for each row of the key table, so none is left
    // untranslated.
    QCOMPARE(entries.size(), static_cast<qsizetype>(LanguageKeyTable().size()));
    int checked = 0;
    for (const tLangEntry& e : entries) {
        const tLangKey* row = FindLanguageKey(EntryKey(e));
        QVERIFY(row != nullptr);
        // Keys flagged Ellipsis show their text followed by " ...".
        const QString expected = row->Ellipsis ? e.Text + QStringLiteral(" ...") : e.Text;
        for (const tLangTarget& t : row->Targets) {
            QWidget* window = FormWindow(*f.main, t.Form);
            QVERIFY(window != nullptr);
            // A target with an empty control name stands for the title of the window itself.
            if (QLatin1String(t.Control).isEmpty()) {
                QCOMPARE(window->windowTitle(), expected);
                ++checked;
                continue;
            }
            const QList<QObject*> objects = Named(window, QLatin1String(t.Control));
            // Fails with the window and control names, so a key pointing at a control that is
            // missing from a layout is reported by name.
            if (objects.isEmpty()) {
                QFAIL(qPrintable(QStringLiteral("%1 has no %2")
                                     .arg(window->objectName(), QLatin1String(t.Control))));
            }
            // Every object carrying the name is checked and counted, which is why a menu and the
            // entry that opens it both add to the total.
            for (QObject* o : objects) {
                QCOMPARE(Caption(o), expected);
                ++checked;
            }
        }
    }
    // Every target of the key table (49 of the program's keys, 9 of the guarantee
    // window's); the four main menus are found twice (the menu and the entry that
    // opens it carry the same name).
    // Then the 16 of the reduction window and the viewer's "Reduce".
    QCOMPARE(checked, 49 + 9 + 4 + 16);

    // The letters of the Central European code page, in a few places.
    QCOMPARE(Find<QLabel>(f.main.get(), "lblTeams")->text(), QString::fromUtf8("Momčadi"));
    QCOMPARE(Find<QMenu>(f.main.get(), "mnuFile")->title(), QStringLiteral("&Datoteka"));
    QCOMPARE(Find<QGroupBox>(f.main.get(), "grpGuarantee")->title(), QStringLiteral(" Jamstvo "));
    QCOMPARE(FormWindow(*f.main, FormId::Help)->windowTitle(), QString::fromUtf8("Pomoć"));
    // The captions composed from the shared words.
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad1")->text(), QStringLiteral("12 od 13"));
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad3")->text(), QStringLiteral("10 od 13"));
    QCOMPARE(Find<QLabel>(f.main.get(), "lblCombinations")->text(), QStringLiteral("kombinacija"));
    QWidget* newGame = FormWindow(*f.main, FormId::NewGame);
    QCOMPARE(Find<QPushButton>(newGame, "btnOK")->text(), QStringLiteral("U redu"));
    QCOMPARE(Find<QPushButton>(newGame, "btnCancel")->text(), QStringLiteral("Odustani"));
    QCOMPARE(Find<QPushButton>(FormWindow(*f.main, FormId::Open), "btncancel")->text(),
        QStringLiteral("Odustani"));
    QCOMPARE(Find<QLabel>(f.main.get(), "lblStatus")->text(),
        QStringLiteral("Odabrano: 0 Fiksevi, 0 Dvojke, 0 Trojke.  Puni sustav: 0 kombinacija."));
    // The About box keeps its own texts.
    QCOMPARE(FormWindow(*f.main, FormId::About)->windowTitle(), QStringLiteral("Ravolin"));
    QCOMPARE(Find<QPushButton>(FormWindow(*f.main, FormId::About), "SCButton1")->text(),
        QStringLiteral("OK"));
    // Captions no key reaches keep their layout texts.
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Ravolin - Sunday pools"));
    QCOMPARE(Find<QGroupBox>(f.main.get(), "grpX")->title(), QStringLiteral("X"));
}

// Deutsch sets "Teams" and "Open", then Svenska sets only "Open". The label keeps the German text,
// because a key absent from the new file leaves its control untouched.
void TestLanguage::missingKeyKeepsThePreviousCaption()
{
    MainFixture f(kGames, "Sunday pools", "English");
    f.folder.WriteFile("languages/Deutsch.lng",
        LanguageFile({ { "Teams", QString::fromUtf8("Mannschaften") },
            { "Open", QString::fromUtf8("Öffnen") } }));
    f.folder.WriteFile(
        "languages/Svenska.lng", LanguageFile({ { "Open", QString::fromUtf8("Öppna") } }));
    f.Start();
    guitest::MessageRecorder boxes;
    f.main->ApplyLanguage("Deutsch");
    f.main->ApplyLanguage("Svenska");
    QVERIFY(boxes.Messages.isEmpty());
    QCOMPARE(Find<QLabel>(f.main.get(), "lblTeams")->text(), QStringLiteral("Mannschaften"));
    QCOMPARE(Find<QPushButton>(FormWindow(*f.main, FormId::Open), "btnOpen")->text(),
        QString::fromUtf8("Öppna"));
    // The stored name is the last language applied, even though that file did not cover every
    // caption.
    QCOMPARE(f.st->LanguageName, QStringLiteral("Svenska"));
}

// Applying the already active language a second time must change neither any named caption nor a
// single byte of the settings file.
void TestLanguage::sameLanguageTwiceIsStable()
{
    MainFixture f(kGames, "Short", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    // Lists "name=caption" for every named child of the main window, so any change to any caption
    // makes the two lists differ.
    auto snapshot = [&] {
        QStringList all;
        for (QObject* o : f.main->findChildren<QObject*>()) {
            if (!o->objectName().isEmpty()) {
                all << o->objectName() + QLatin1Char('=') + Caption(o);
            }
        }
        return all;
    };
    f.main->ApplyLanguage("English");
    const QStringList first = snapshot();
    const QByteArray settings = f.folder.ReadFile("ravolin.ini");
    f.main->ApplyLanguage("English");
    QCOMPARE(snapshot(), first);
    QCOMPARE(f.folder.ReadFile("ravolin.ini"), settings);
    // The settings file holds section headers and values on lines that end in CRLF.
    QCOMPARE(settings,
        guitest::CrLf(
            { "[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", "Short", "[LANGUAGE]", "English" }));
    // Ten pairs: the guarantee captions count from 9.
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad1")->text(), QStringLiteral("9 of 10"));
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad2")->text(), QStringLiteral("8 of 10"));
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad3")->text(), QStringLiteral("7 of 10"));
    QVERIFY(boxes.Messages.isEmpty());
}

// The menu entries follow the file names in sorted order, and only the entry whose text equals the
// stored name is checked.
void TestLanguage::menuOffersTenLanguagesAndChecksTheStoredOne()
{
    MainFixture f(kGames, "Short", "Dansk");
    const QStringList ten = { "Bosanski", "Dansk", "Deutsch", "English", "Español", "Hrvatski",
        "Italiano", "Norsk", "Polski", "Svenska" };
    for (const QString& n : ten) {
        f.folder.WriteFile("languages/" + n + ".lng", LanguageFile({ { "Teams", n } }));
    }
    f.Start();
    for (int k = 1; k <= 10; ++k) {
        QVERIFY(f.LanguageEntry(k)->isVisible());
        QCOMPARE(f.LanguageEntry(k)->text(), ten[k - 1]);
        QCOMPARE(f.LanguageEntry(k)->isChecked(), ten[k - 1] == QStringLiteral("Dansk"));
    }

    // An eleventh file is not offered.
    f.folder.WriteFile("languages/Suomi.lng", LanguageFile({ { "Teams", "Suomi" } }));
    // With eleven files, the first ten names in sorted order are kept: Suomi sorts before Svenska,
    // so Svenska is the one left out.
    f.Start();
    QStringList shown;
    for (int k = 1; k <= 10; ++k) {
        QVERIFY(f.LanguageEntry(k)->isVisible());
        shown << f.LanguageEntry(k)->text();
    }
    QCOMPARE(shown, ten.mid(0, 9) + QStringList{ "Suomi" });
    QVERIFY(!shown.contains(QStringLiteral("Svenska")));
    // No eleventh menu action exists at all, not even a hidden one.
    QCOMPARE(f.main->findChildren<QAction*>(QStringLiteral("mnuLang11")).size(), 0);
}

// Only English and Italiano files exist here, so entries 1 and 2 are shown and entry 3 is hidden.
void TestLanguage::menuChoiceMovesTheCheckAndStoresTheName()
{
    MainFixture f(kGames, "Short", "English");
    f.folder.WriteFile(
        "languages/Italiano.lng", LanguageFile({ { "Teams", "Squadre" }, { "of", "su" } }));
    f.Start();
    guitest::MessageRecorder boxes;
    QCOMPARE(f.LanguageEntry(1)->text(), QStringLiteral("English"));
    QCOMPARE(f.LanguageEntry(2)->text(), QStringLiteral("Italiano"));
    QVERIFY(f.LanguageEntry(1)->isChecked());
    QVERIFY(!f.LanguageEntry(3)->isVisible());

    // Triggering an entry moves the check mark, applies that language, stores its name and writes
    // it to the settings file.
    f.LanguageEntry(2)->trigger();
    QVERIFY(!f.LanguageEntry(1)->isChecked());
    QVERIFY(f.LanguageEntry(2)->isChecked());
    QCOMPARE(f.st->LanguageName, QStringLiteral("Italiano"));
    QCOMPARE(Find<QLabel>(f.main.get(), "lblTeams")->text(), QStringLiteral("Squadre"));
    // The "of" key feeds the composed guarantee captions, so "9 of 10" becomes "9 su 10".
    QCOMPARE(Find<QRadioButton>(f.main.get(), "rad1")->text(), QStringLiteral("9 su 10"));
    QVERIFY(f.folder.ReadFile("ravolin.ini").endsWith("[LANGUAGE]\r\nItaliano\r\n"));

    // Choosing the checked entry again keeps it checked.
    f.LanguageEntry(2)->trigger();
    QVERIFY(f.LanguageEntry(2)->isChecked());
    QVERIFY(boxes.Messages.isEmpty());
}

void TestLanguage::leadingAmpersandInACaption()
{
    MainFixture f(kGames, "Short", "Italiano");
    f.folder.WriteFile("languages/Italiano.lng", LanguageFile({ { "Teams", "Squadre" } }));
    f.Start();
    guitest::MessageRecorder boxes;
    QCOMPARE(f.LanguageEntry(1)->text(), QStringLiteral("English"));
    // A leading ampersand on the entry text is dropped before the text is used as the language
    // name, so "English" is still applied, stored and checked.
    f.LanguageEntry(1)->setText(QStringLiteral("&English"));
    f.LanguageEntry(1)->trigger();
    QVERIFY(boxes.Messages.isEmpty());
    QCOMPARE(f.st->LanguageName, QStringLiteral("English"));
    QCOMPARE(Find<QLabel>(f.main.get(), "lblTeams")->text(), QStringLiteral("Teams"));
    QVERIFY(f.folder.ReadFile("ravolin.ini").endsWith("[LANGUAGE]\r\nEnglish\r\n"));
    QVERIFY(f.LanguageEntry(1)->isChecked());
    QVERIFY(!f.LanguageEntry(2)->isChecked());
}

// "Klingon" has no file, so start-up switches to English, checks its entry and writes English back
// to the settings file.
void TestLanguage::startUpFallsBackToEnglish()
{
    MainFixture f(kGames, "Short", "Klingon");
    f.Start();
    guitest::MessageRecorder boxes;
    QCOMPARE(f.st->LanguageName, QStringLiteral("English"));
    QVERIFY(f.LanguageEntry(1)->isChecked());
    f.Activate();
    QVERIFY(boxes.Messages.isEmpty());
    QCOMPARE(Find<QLabel>(f.main.get(), "lblCombinations")->text(), QStringLiteral("combinations"));
    QVERIFY(f.folder.ReadFile("ravolin.ini").endsWith("[LANGUAGE]\r\nEnglish\r\n"));

    // Without English.lng there is nothing to fall back to: the stored name
    // stays and its application reports the missing file.
    QVERIFY(QFile::remove(f.folder.Path() + "languages/English.lng"));
    f.folder.WriteSettings("Short", "Klingon");
    f.Start();
    QCOMPARE(f.st->LanguageName, QStringLiteral("Klingon"));
    f.Activate();
    // Exactly one box is shown, at the first activation after start-up.
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Text, QStringLiteral("File not found"));
}

// The Norsk file is deleted after start-up, so the menu still offers it.
void TestLanguage::chosenLanguageWhoseFileHasGone()
{
    MainFixture f(kGames, "Short", "English");
    f.folder.WriteFile("languages/Norsk.lng", LanguageFile({ { "Teams", "Lag" } }));
    f.Start();
    guitest::MessageRecorder boxes;
    f.Activate();
    const QByteArray settings = f.folder.ReadFile("ravolin.ini");
    QVERIFY(QFile::remove(f.folder.Path() + "languages/Norsk.lng"));

    // The choice shows a critical box, yet the name is stored and the check mark moves. The
    // captions stay English and the settings file is not rewritten.
    f.LanguageEntry(2)->trigger();
    QCOMPARE(boxes.Messages.size(), 1);
    QCOMPARE(boxes.Messages[0].Icon, QMessageBox::Critical);
    QCOMPARE(boxes.Messages[0].Text, QStringLiteral("File not found"));
    QCOMPARE(f.st->LanguageName, QStringLiteral("Norsk"));
    QVERIFY(f.LanguageEntry(2)->isChecked());
    QVERIFY(!f.LanguageEntry(1)->isChecked());
    QCOMPARE(Find<QLabel>(f.main.get(), "lblTeams")->text(), QStringLiteral("Teams"));
    QCOMPARE(f.folder.ReadFile("ravolin.ini"), settings);

    // The box closing over the main window does not apply the language again...
    f.Activate();
    QCOMPARE(boxes.Messages.size(), 1);
    // ...but the next return from another window does, and meets the same error.
    f.Deactivate();
    f.Activate();
    QCOMPARE(boxes.Messages.size(), 2);
    QCOMPARE(f.folder.ReadFile("ravolin.ini"), settings);
}

// The stored name differs from "English" only in case. No menu entry is checked, because none has
// that exact text, and the settings file keeps the stored spelling.
void TestLanguage::storedNameInAnotherCase()
{
    MainFixture f(kGames, "Short", "english");
    f.Start();
    guitest::MessageRecorder boxes;
    f.Activate();
    QVERIFY(boxes.Messages.isEmpty());
    QCOMPARE(Find<QLabel>(f.main.get(), "lblCombinations")->text(), QStringLiteral("combinations"));
    for (int k = 1; k <= 10; ++k) {
        QVERIFY(!f.LanguageEntry(k)->isChecked());
    }
    QVERIFY(f.folder.ReadFile("ravolin.ini").endsWith("[LANGUAGE]\r\nenglish\r\n"));
}

void TestLanguage::characterSetFollowsTheExactName()
{
    MainFixture f(kGames, "Short", "English");
    // A one-key file whose text is the two bytes shown, so the result depends only on the
    // character set used to read them.
    f.folder.WriteFile("languages/Bosanski.lng", "*Full Wheel\r\n\xC8\x8A\r\n");
    f.Start();
    guitest::MessageRecorder boxes;
    auto* full = Find<QPushButton>(f.main.get(), "btnFullWheel");
    // Under the exact name "Bosanski" the bytes are read with the Central European code page and
    // give "ČŠ".
    f.main->ApplyLanguage("Bosanski");
    QCOMPARE(full->text(), QString::fromUtf8("ČŠ"));
    QCOMPARE(f.st->Words.LangFullWheel, QString::fromUtf8("ČŠ"));
    // Another case of the name finds the same file but reads it as Western.
    f.main->ApplyLanguage("bosanski");
    QCOMPARE(full->text(), QString::fromUtf8("ÈŠ"));
    QVERIFY(boxes.Messages.isEmpty());
    QVERIFY(Find<QLabel>(f.main.get(), "lblStatus")->text().contains(QString::fromUtf8("ÈŠ: 0")));
}

// Start(false) leaves the other windows uncreated. The language is still applied to the main
// window without any message box, and absent windows are skipped.
void TestLanguage::windowsNotYetCreatedAreSkipped()
{
    MainFixture f(kGames, "Short", "English");
    f.folder.WriteFile("languages/Hrvatski.lng", langtest::Shipped("Hrvatski.lng"));
    f.Start(false);
    guitest::MessageRecorder boxes;
    QVERIFY(FormWindow(*f.main, FormId::NewGame) == nullptr);
    QCOMPARE(FormWindow(*f.main, FormId::Main), f.main.get());
    f.main->ApplyLanguage("Hrvatski");
    QVERIFY(boxes.Messages.isEmpty());
    // The button and the menu action reach the same translated text from one key.
    QCOMPARE(
        Find<QPushButton>(f.main.get(), "btnSelectAll")->text(), QString::fromUtf8("Označi sve"));
    QCOMPARE(Find<QAction>(f.main.get(), "mnuSelectAll")->text(), QString::fromUtf8("Označi sve"));
    QCOMPARE(Find<QLabel>(f.main.get(), "lblMax2")->text(), QString::fromUtf8("Najviše"));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
