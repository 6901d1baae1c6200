// The help window (not modal, the page of the current language reloaded at
// every activation), the About box, and every outside link's exact address.
#include "guitest_language.h"

#include "language/uniAbout.h"
#include "language/uniHelp.h"
#include "language/uniLinks.h"
#include "widgets/uniMessages.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

using namespace rav;
using guitest::Find;
using langtest::MainFixture;

// Receives what the program hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object as the desktop handler for the https, http and mailto schemes.
    // QDesktopServices::openUrl then calls Open instead of starting a browser or mail client, so a
    // test sees the exact address the program asked for.
    UrlRecorder()
    {
        for (const char* scheme : { "https", "http", "mailto" }) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
        }
    }
    // Drops the three handlers again. Each test makes its own recorder on the stack, and without
    // this a later openUrl would call into a destroyed object.
    ~UrlRecorder() override
    {
        for (const char* scheme : { "https", "http", "mailto" }) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }
    // Every address received, as text, in the order it arrived. Tests compare the whole list, so a
    // duplicate or an extra open fails the comparison.
    QStringList Urls;
public slots:
    // The slot must be named exactly Open, because setUrlHandler takes the method name as a string
    // and calls it through the meta-object system.
    void Open(const QUrl& url) { Urls << url.toString(); }
};

namespace {

// A single game entry: a short name, the title "Alpha" and 13 pairs. Every fixture in this file is
// given this entry and opens "Alpha".
const std::vector<std::tuple<QString, QString, int>> kGames = { { "a", "Alpha", 13 } };

// Reads the viewer's plain text, so the checks ignore markup; it is empty when nothing was loaded.
QString PageText(TfrmHelp* help)
{
    return Find<QTextBrowser>(help, "WebBrowser1")->toPlainText();
}

// Sends a WindowActivate event straight to the help form, without the window system. The reload
// that activation causes runs at once, even while the window is hidden, so the check that follows
// can read the page directly.
void ActivateHelp(TfrmHelp* help)
{
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(help, &activate);
}

} // namespace

class TestLanguageHelp : public QObject {
    Q_OBJECT
private slots:
    void contentsShowsTheHelpWindowBesideTheMainWindow();
    void pageFollowsTheLanguageAtActivation();
    void pageIsReloadedAtEveryActivation();
    void helpPathForAnEmptyLanguageName();
    void aboutBoxLayout();
    void aboutOkReturnsToTheMainWindow();
    void aboutLinks();
    void helpMenuLinksAndSponsorBanner();
};

void TestLanguageHelp::contentsShowsTheHelpWindowBesideTheMainWindow()
{
    MainFixture f(kGames, "Alpha", "English");
    // Copies the shipped English page into the test's own program folder, where the help form
    // looks for "<language>-help.htm".
    f.folder.WriteFile("languages/English-help.htm", langtest::Shipped("English-help.htm"));
    f.Start();
    guitest::MessageRecorder boxes;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    TfrmHelp* help = f.Forms().frmHelp;
    // The help form already exists after Start, but it stays hidden until Contents is chosen.
    QVERIFY(!help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QVERIFY(help->isWindow());

    // QTRY further down lets the page arrive after the trigger returns.
    Find<QAction>(f.main.get(), "mnuContents")->trigger();
    QVERIFY(help->isVisible());
    // There is no modal widget and the main window stays enabled, so the user can go on working
    // with help open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QVERIFY(f.main->isEnabled());
    QTRY_VERIFY(PageText(help).contains(QStringLiteral("Marking the coupon")));
    // The source is a local file URL made from the program folder, "languages/", the language name
    // and "-help.htm".
    QCOMPARE(Find<QTextBrowser>(help, "WebBrowser1")->source(),
        QUrl::fromLocalFile(f.folder.Path() + "languages/English-help.htm"));
    QVERIFY(help->width() >= 700 && help->height() >= 450);

    // Contents again: the same window to the front, not a second one.
    Find<QAction>(f.main.get(), "mnuContents")->trigger();
    QVERIFY(help->isVisible());
    // After two triggers there is still exactly one help form among the main window's children.
    QCOMPARE(f.main->findChildren<TfrmHelp*>().size(), 1);
    // Closing only hides it.
    help->close();
    QVERIFY(!help->isVisible());
    // The forms table still holds the same object after close, so the next Contents reuses it.
    QCOMPARE(f.Forms().frmHelp, help);
    QVERIFY(boxes.Messages.isEmpty());
    f.main->hide();
}

void TestLanguageHelp::pageFollowsTheLanguageAtActivation()
{
    MainFixture f(kGames, "Alpha", "English");
    f.folder.WriteFile("languages/English-help.htm", langtest::Shipped("English-help.htm"));
    f.folder.WriteFile("languages/Hrvatski.lng", langtest::Shipped("Hrvatski.lng"));
    f.folder.WriteFile("languages/Hrvatski-help.htm", langtest::Shipped("Hrvatski-help.htm"));
    f.Start();
    guitest::MessageRecorder boxes;
    TfrmHelp* help = f.Forms().frmHelp;
    ActivateHelp(help);
    QVERIFY(PageText(help).contains(QStringLiteral("Marking the coupon")));

    // Another language chosen meanwhile: the page stays until the help window
    // becomes active again; then it shows the new language's page, read in
    // the character set it declares.
    f.main->ApplyLanguage("Hrvatski");
    // ApplyLanguage renames the window at once, but the page already shown is kept.
    QVERIFY(PageText(help).contains(QStringLiteral("Marking the coupon")));
    QCOMPARE(help->windowTitle(), QString::fromUtf8("Pomoć"));
    ActivateHelp(help);
    // The accented letters pass only if the page is decoded in the character set it declares; any
    // other decoding would change them.
    QVERIFY(PageText(help).contains(QString::fromUtf8("Označavanje listića")));
    QVERIFY(PageText(help).contains(QString::fromUtf8("Između")));
    QVERIFY(boxes.Messages.isEmpty());
}

void TestLanguageHelp::pageIsReloadedAtEveryActivation()
{
    MainFixture f(kGames, "Alpha", "English");
    // The test writes its own page contents, so the viewer's whole text can be compared exactly.
    f.folder.WriteFile("languages/English-help.htm", "<html><body><p>First</p></body></html>");
    f.Start();
    TfrmHelp* help = f.Forms().frmHelp;
    ActivateHelp(help);
    QCOMPARE(PageText(help), QStringLiteral("First"));
    f.folder.WriteFile("languages/English-help.htm", "<html><body><p>Second</p></body></html>");
    // Rewriting the file changes nothing in the viewer by itself.
    QCOMPARE(PageText(help), QStringLiteral("First"));
    ActivateHelp(help);
    // Activation reads the file again instead of keeping an earlier copy.
    QCOMPARE(PageText(help), QStringLiteral("Second"));
}

void TestLanguageHelp::helpPathForAnEmptyLanguageName()
{
    MainFixture f(kGames, "Alpha", "English");
    // "-help.htm" is the path an empty language name gives: nothing, then the suffix.
    f.folder.WriteFile("languages/-help.htm", "<html><body><p>Nameless</p></body></html>");
    f.folder.WriteFile("languages/English-help.htm", "<html><body><p>English</p></body></html>");
    f.Start();
    guitest::MessageRecorder boxes;
    TfrmHelp* help = f.Forms().frmHelp;
    ActivateHelp(help);
    QCOMPARE(PageText(help), QStringLiteral("English"));
    // Clears the name in the shared state without going through ApplyLanguage, so only the path
    // built at the next activation changes.
    f.st->LanguageName.clear();
    ActivateHelp(help);
    QCOMPARE(PageText(help), QStringLiteral("Nameless"));
    // No page for the language: an empty viewer and no message.
    f.st->LanguageName = QStringLiteral("Klingon");
    ActivateHelp(help);
    // A missing file leaves the viewer empty rather than showing the previous page.
    QVERIFY(PageText(help).isEmpty());
    QVERIFY(boxes.Messages.isEmpty());
}

void TestLanguageHelp::aboutBoxLayout()
{
    MainFixture f(kGames, "Alpha", "English");
    f.Start();
    TfrmAbout* about = f.Forms().frmAbout;
    // The About box is a child of the main window.
    QCOMPARE(about->parentWidget(), f.main.get());
    QCOMPARE(about->windowTitle(), QStringLiteral("Ravolin"));
    // The fixed size 398 by 283 is reused below in the OK button's centring and bottom checks.
    QCOMPARE(about->size(), QSize(398, 283));
    // With no close button and no system menu, OK is the only way out.
    QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(about->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(about->palette().color(QPalette::Window), QColor(236, 236, 221));

    auto* logo = Find<QLabel>(about, "imgLogo");
    QCOMPARE(logo->pixmap().size(), QSize(400, 96));
    QCOMPARE(logo->pos(), QPoint(0, 0));
    // A picture, not a blank: many colours, the marked "X" in light red.
    const QImage image = logo->pixmap().toImage();
    QSet<QRgb> colours;
    for (int x = 0; x < 400; x += 4) {
        for (int y = 0; y < 96; y += 4) {
            colours.insert(image.pixel(x, y));
        }
    }
    QVERIFY(colours.size() > 20);
    // The pixel at (66, 30) must be exactly (248, 113, 113).
    QCOMPARE(QColor(image.pixel(24 + 38 + 4, 30)), QColor(248, 113, 113));

    QVERIFY(Find<QLabel>(about, "lblVersion")->text().contains(ProgramVersion()));
    // contains() with an empty string is always true, so pinning the version here keeps the label
    // check above meaningful.
    QCOMPARE(ProgramVersion(), QStringLiteral("1.0.0"));
    auto* web = Find<QLabel>(about, "lblWeb");
    auto* mail = Find<QLabel>(about, "lblEmail");
    QCOMPARE(web->text(), QStringLiteral("Web: https://ravolin.example.org/"));
    QCOMPARE(mail->text(), QStringLiteral("Email: ravolin@example.org"));
    QVERIFY(web->font().underline());
    QCOMPARE(web->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(web->cursor().shape(), Qt::PointingHandCursor);
    auto* ok = Find<QPushButton>(about, "SCButton1");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->size(), QSize(65, 33));
    // The button's middle, x plus half of 65, must lie within one pixel of 199, half of 398. The
    // tolerance covers integer halving.
    QVERIFY(qAbs(ok->x() + ok->width() / 2 - 398 / 2) <= 1);
    QVERIFY(ok->y() > mail->geometry().bottom());
    QVERIFY(ok->geometry().bottom() < 283);
}

void TestLanguageHelp::aboutOkReturnsToTheMainWindow()
{
    MainFixture f(kGames, "Alpha", "English");
    f.Start();
    guitest::MessageRecorder boxes;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
    // Stale contents show whether the settings file is written again after the dialog.
    f.folder.WriteFile("ravolin.ini", "stale");

    QWidget* modal = nullptr;
    // The About dialog blocks inside its own event loop. A zero timer runs inside that loop,
    // records the modal widget and clicks OK, which lets trigger() return.
    QTimer::singleShot(0, [&] {
        modal = QApplication::activeModalWidget();
        QTest::mouseClick(Find<QPushButton>(f.Forms().frmAbout, "SCButton1"), Qt::LeftButton);
    });
    Find<QAction>(f.main.get(), "mnuAbout")->trigger();
    QCOMPARE(modal, static_cast<QWidget*>(f.Forms().frmAbout));
    QVERIFY(!f.Forms().frmAbout->isVisible());
    // The desktop gives the focus back to the main window.
    f.main->activateWindow();
    // Back in the main window, the language is applied and the settings written.
    QTRY_COMPARE(f.folder.ReadFile("ravolin.ini"),
        guitest::CrLf(
            { "[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", "Alpha", "[LANGUAGE]", "English" }));
    QVERIFY(boxes.Messages.isEmpty());
    f.main->hide();
}

void TestLanguageHelp::aboutLinks()
{
    MainFixture f(kGames, "Alpha", "English");
    f.Start();
    // The recorder is made after Start, so it only catches the clicks below.
    UrlRecorder urls;
    TfrmAbout* about = f.Forms().frmAbout;
    QTest::mouseClick(Find<QLabel>(about, "lblWeb"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>(about, "lblEmail"), Qt::LeftButton);
    // The web address gains a "?src=aboutbox" query that the label text does not show; the email
    // label opens a mailto address.
    QCOMPARE(urls.Urls,
        QStringList({ "https://ravolin.example.org/?src=aboutbox", "mailto:ravolin@example.org" }));
    // Only the left button follows a link.
    QTest::mouseClick(Find<QLabel>(about, "lblWeb"), Qt::RightButton);
    // The list still holds two entries after a right click.
    QCOMPARE(urls.Urls.size(), 2);
}

void TestLanguageHelp::helpMenuLinksAndSponsorBanner()
{
    MainFixture f(kGames, "Alpha", "English");
    f.Start();
    UrlRecorder urls;

    // Contents, a separator, the three links, a separator, About.
    const QList<QAction*> items = Find<QMenu>(f.main.get(), "mnuHelp")->actions();
    // Seven entries, counting both separators.
    QCOMPARE(items.size(), 7);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuContents"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->objectName(), QStringLiteral("ZadizorezOVidazidiz1"));
    QCOMPARE(items[2]->text(), QStringLiteral("Zadizorez OV idazidiz"));
    QCOMPARE(items[3]->objectName(), QStringLiteral("DuriDARezed1"));
    QCOMPARE(items[3]->text(), QStringLiteral("Duri DA Rezed"));
    QCOMPARE(items[4]->objectName(), QStringLiteral("PlayChessOnline1"));
    QCOMPARE(items[4]->text(), QStringLiteral("Play Chess Online"));
    QVERIFY(items[5]->isSeparator());
    QCOMPARE(items[6]->objectName(), QStringLiteral("mnuAbout"));
    // The three links are triggered in menu order, which is the order the expected list uses.
    for (int i : { 2, 3, 4 }) {
        items[i]->trigger();
    }
    QCOMPARE(urls.Urls,
        QStringList({ "https://catalogue.example.org/", "https://sponsor.example.org/",
            "https://sponsor.example.org/chess.asp" }));

    // The banner: a strip along the bottom of the status panel; its empty part
    // and its text open the sponsor's page, once per click.
    auto* status = Find<QWidget>(f.main.get(), "pnlStatus");
    auto* banner = Find<QLabel>(f.main.get(), "pnlSponsor");
    auto* text = Find<QLabel>(f.main.get(), "Label1");
    QCOMPARE(banner->parentWidget(), status);
    // The banner's bottom edge is the status panel's last pixel row, and the banner spans the
    // panel's full width.
    QCOMPARE(banner->geometry().bottom(), status->height() - 1);
    QCOMPARE(banner->width(), status->width());
    QCOMPARE(banner->palette().color(QPalette::Window), QColor(64, 128, 128));
    QCOMPARE(text->parentWidget(), banner);
    QCOMPARE(text->text(), SponsorBannerText());
    QVERIFY(text->font().bold());
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The text is centred within one pixel and starts more than four pixels in, leaving a strip of
    // bare banner on its left.
    QVERIFY(qAbs(text->geometry().center().x() - banner->width() / 2) <= 1);
    QVERIFY(text->x() > 4);
    // The banner text does not cover the status line.
    QVERIFY(Find<QLabel>(f.main.get(), "lblStatus")->geometry().bottom() < banner->y());

    urls.Urls.clear();
    // A click at x = 2, left of the text, hits the banner itself rather than the label.
    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(2, banner->height() / 2));
    QCOMPARE(urls.Urls, QStringList({ "https://sponsor.example.org/" }));
    // The label click adds exactly one more entry. A click handled by both label and banner would
    // add two.
    QTest::mouseClick(text, Qt::LeftButton);
    QCOMPARE(
        urls.Urls, QStringList({ "https://sponsor.example.org/", "https://sponsor.example.org/" }));
}

// Builds the test application's main, which runs every private slot in declaration order.
QTEST_MAIN(TestLanguageHelp)
#include "tst_language_help.moc"
