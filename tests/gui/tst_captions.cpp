// Every caption of every window fits its control in every shipped language: a
// button's text within the button, a label's text clear of the controls beside
// it, a radio button's text and a frame's title within their boxes.
#include "guitest_language.h"

#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace rav;

namespace {

// Room a push button needs beside its text: its frame and a pixel of air each side.
constexpr int kButtonPadding = 6;

QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QString Where(const QWidget* w)
{
    return w->window()->objectName() + QLatin1Char('/') + w->objectName() + QStringLiteral(" \"")
        + Plain(w->property("text").toString()) + QLatin1Char('"');
}

// Shapes drawn under the captions on purpose: the coupon's bands, the frame
// around the result row.
bool IsBackdrop(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("shp"));
}

// The captions that do not fit in `window` as it is shown now.
QStringList Overflows(QWidget* window)
{
    QStringList found;
    window->ensurePolished();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->window() != window) {
            continue;
        }
        w->ensurePolished();
        const QFontMetrics fm = w->fontMetrics();
        if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (radio->sizeHint().width() > radio->width()) {
                found << Where(w);
            }
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            const int need = fm.horizontalAdvance(Plain(button->text())) + kButtonPadding;
            if (need > button->width()) {
                found << Where(w) + QStringLiteral(" needs %1 of %2").arg(need).arg(button->width());
            }
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (fm.horizontalAdvance(box->title()) + 2 * kButtonPadding > box->width()) {
                found << Where(w) + box->title();
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull()) {
                continue;
            }
            const QSize text = fm.size(Qt::TextSingleLine, Plain(label->text()));
            QRect drawn(label->pos(), text);
            if (label->alignment() & Qt::AlignRight) {
                drawn.moveRight(label->geometry().right());
            }
            if (text.width() > label->width()) {
                found << Where(w) + QStringLiteral(" (clipped)");
            }
            for (QWidget* other : label->parentWidget()->findChildren<QWidget*>(
                     QString(), Qt::FindDirectChildrenOnly)) {
                if (other != label && !other->isWindow() && other->isVisibleTo(window)
                    && !IsBackdrop(other) && other->geometry().intersects(drawn)) {
                    found << Where(w) + QStringLiteral(" runs into ") + other->objectName();
                }
            }
        }
    }
    return found;
}

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void everyCaptionFitsInEveryShippedLanguage();
    void helpPagesNameTheCaptionsOfTheirLanguage();
};

void TestCaptions::everyCaptionFitsInEveryShippedLanguage()
{
    langtest::MainFixture f({ { QStringLiteral("g"), QStringLiteral("Game"), 15 } },
        QStringLiteral("Game"), QStringLiteral("English"));
    const QStringList files
        = QDir(langtest::ShippedLanguages()).entryList({ QStringLiteral("*.lng") }, QDir::Files);
    QCOMPARE(files.size(), 7);
    for (const QString& file : files) {
        f.folder.WriteFile(QStringLiteral("languages/") + file, langtest::Shipped(file));
    }
    f.Start();
    guitest::MessageRecorder boxes;
    QStringList overflows;
    for (const QString& file : files) {
        const QString language = file.chopped(4);
        f.main->ApplyLanguage(language);
        // The longest status line: every pair a triple.
        f.main->SelectAll();
        for (int panel = 0; panel < 3; ++panel) {
            f.main->ShowPanel(panel);
            for (const QString& o : Overflows(f.main.get())) {
                overflows << language + QStringLiteral(": ") + o;
            }
        }
        for (QWidget* window : f.main->findChildren<QWidget*>()) {
            if (window->isWindow()) {
                for (const QString& o : Overflows(window)) {
                    overflows << language + QStringLiteral(": ") + o;
                }
            }
        }
    }
    QVERIFY(boxes.Messages.isEmpty());
    overflows.removeDuplicates();
    for (const QString& o : overflows) {
        qWarning("%s", qPrintable(o));
    }
    QVERIFY2(overflows.isEmpty(), "captions wider than their controls (listed above)");
}

void TestCaptions::helpPagesNameTheCaptionsOfTheirLanguage()
{
    // What a help page sets in bold is a caption of its language ("File - Tickets"
    // names a menu and its entry), so a renamed caption shows in the test.
    const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"));
    const QStringList symbols = QStringLiteral("1|X|2|<<|<|>|>>|< Menu|Guarantee.").split(QLatin1Char('|'));
    // Terms the English page defines.
    const QStringList terms = QStringLiteral("single|double|triple|The wheel list").split(QLatin1Char('|'));
    for (const QString& file :
        QDir(langtest::ShippedLanguages()).entryList({ QStringLiteral("*.lng") }, QDir::Files)) {
        const QString language = file.chopped(4);
        const CodePage cp = LanguageCodePage(language);
        QSet<QString> captions;
        for (tLangEntry e : ParseLanguageEntries(langtest::Shipped(file), cp)) {
            captions.insert(e.Text.remove(QLatin1Char('&')).remove(QStringLiteral("< ")).trimmed());
        }
        const QString page
            = DecodeBytes(langtest::Shipped(language + QStringLiteral("-help.htm")), cp);
        auto it = bold.globalMatch(page);
        QVERIFY(it.hasNext());
        while (it.hasNext()) {
            QString term = it.next().captured(1);
            term.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            for (const QString& part : term.split(QStringLiteral(" - "))) {
                QVERIFY2(captions.contains(part) || symbols.contains(part)
                        || (language == QLatin1String("English") && terms.contains(part)),
                    qPrintable(language + QStringLiteral(": ") + part));
            }
        }
    }
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
