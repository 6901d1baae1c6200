/*
 * Builds what the window tests run on: a program folder in a temporary directory, hooks that catch
 * message boxes and yes/no questions, English words for the state, and a clicker for the coupon's
 * outcome pictures. ProgramFolder makes data/, wheels/ and languages/ with English.lng when
 * constructed, and writes and reads every other file through paths joined to Path(). Each recorder
 * installs its hook in the constructor and clears it in the destructor. CrLf is the line joiner
 * behind the game, settings and language files written here.
 */
#include "guitest.h"

#include "widgets/uniMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace guitest {

ProgramFolder::ProgramFolder()
{
    QDir root(dir_.path());
    root.mkdir(QStringLiteral("data"));
    root.mkdir(QStringLiteral("wheels"));
    root.mkdir(QStringLiteral("languages"));
    // Written at construction, so a main window built on this folder finds a language file without
    // further setup.
    WriteFile(QStringLiteral("languages/English.lng"), EnglishLanguageFile());
}

QString ProgramFolder::Path() const
{
    return dir_.path() + QLatin1Char('/');
}

void ProgramFolder::AddGame(const QString& stem, const QString& name, int pairs)
{
    // Example: AddGame("a", "Ten", 10) writes data/a.def as four CR LF lines: the header, "Ten",
    // "10" and "10"; the name goes through Latin-1.
    WriteFile(QStringLiteral("data/") + stem + QStringLiteral(".def"),
              CrLf({"[DO NOT CHANGE THIS FILE]", name.toLatin1(), QByteArray::number(pairs),
                    "10"}));
}

void ProgramFolder::WriteSettings(const QString& game, const QString& language)
{
    // The last opened game and the language each follow their bracketed heading.
    WriteFile(QStringLiteral("ravolin.ini"),
              CrLf({"[DO NOT CHANGE THIS FILE]", "[LAST OPENED]", game.toLatin1(), "[LANGUAGE]",
                    language.toLatin1()}));
}

void ProgramFolder::WriteFile(const QString& relative, const QByteArray& bytes)
{
    const QString path = Path() + relative;
    // Creates any missing parent folders, so files can go under folders the constructor did not
    // make, such as tickets/10/.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too; qFatal stops the test run instead of letting tests go
    // on against a half-written fixture.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QByteArray ProgramFolder::ReadFile(const QString& relative) const
{
    QFile f(Path() + relative);
    if (!f.open(QIODevice::ReadOnly)) {
        // A missing or unreadable file gives an empty array, the same result as an empty file.
        return QByteArray();
    }
    return f.readAll();
}

bool ProgramFolder::Exists(const QString& relative) const
{
    return QFileInfo::exists(Path() + relative);
}

MessageRecorder::MessageRecorder()
{
    // The hook captures this; the destructor resets it to an empty function so it is not called
    // after the recorder is gone.
    rav::SetMessageHook([this](QMessageBox::Icon icon, const QString& caption,
                               const QString& text) { Messages.append({icon, caption, text}); });
}

MessageRecorder::~MessageRecorder()
{
    rav::SetMessageHook({});
}

QuestionRecorder::QuestionRecorder(bool answer)
    : Answer(answer)
{
    rav::SetQuestionHook([this](const QString& text) {
        Questions.append(text);
        // Reads Answer on each call, so a test may change the answer between questions.
        return Answer;
    });
}

QuestionRecorder::~QuestionRecorder()
{
    rav::SetQuestionHook({});
}

void SetEnglishWords(rav::AppState& st)
{
    rav::tUiWords& w = st.Words;
    w.LangSelected = QStringLiteral("Selected");
    w.LangSingles = QStringLiteral("Singles");
    w.LangDoubles = QStringLiteral("Doubles");
    w.LangTriples = QStringLiteral("Triples");
    w.LangFullWheel = QStringLiteral("Full Wheel");
    w.LangAbbWheel = QStringLiteral("Abbreviated Wheel");
    w.LangCondWheel = QStringLiteral("Conditioned Wheel");
    w.LangCombinations = QStringLiteral("combinations");
    w.LangTicketSaved = QStringLiteral("Ticket Saved");
    w.LangOK = QStringLiteral("OK");
    w.LangCancel = QStringLiteral("Cancel");
    w.LangClose = QStringLiteral("Close");
    w.LangOf = QStringLiteral("of");
    w.LangReducedWheel = QStringLiteral("Reduced Wheel");
}

void Mark(QWidget* root, std::initializer_list<const char*> pairs)
{
    static const char* const letters[3] = {"D", "N", "G"};
    int p = 1;
    for (const char* text : pairs) {
        for (const char* c = text; *c != '\0'; ++c) {
            // '1' maps to 0 and 'X' to 1; any other character counts as '2'.
            const int o = *c == '1' ? 0 : *c == 'X' ? 1 : 2;
            // Example: pair 3 marked 'X' clicks the label "imgN03"; the pair number is padded to
            // two digits.
            const QString name = QStringLiteral("img%1%2")
                                     .arg(QLatin1String(letters[o]))
                                     .arg(p, 2, 10, QLatin1Char('0'));
            QTest::mouseClick(Find<QLabel>(root, name), Qt::LeftButton);
        }
        // The pair number advances once per string, so an empty string leaves that pair unclicked.
        ++p;
    }
}

QByteArray CrLf(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines) {
        // Every line, the last included, ends in CR LF.
        out += l + "\r\n";
    }
    return out;
}

QByteArray EnglishLanguageFile()
{
    static const char* const entries[][2] = {
        {"File", "&File"}, {"Language", "&Language"}, {"Tickets", "Tickets"},
        {"Open Game", "Open Game"}, {"Open", "Open"}, {"New Game", "New Game"},
        {"Exit", "E&xit"}, {"Selection", "&Selection"}, {"Clear Teams", "Clear Teams"},
        {"Clear All", "Clear All"}, {"Select All", "Select All"}, {"Help", "Help"},
        {"Contents", "Contents"}, {"Pairs:", "Pairs:"}, {"Name:", "Name:"},
        {"New Ticket", "New Ticket"}, {"Enter Ticket Name", "Enter ticket name"},
        {"Ticket Saved", "Ticket Saved"}, {"About", "About"}, {"Full Wheel", "Full Wheel"},
        {"Abbreviated Wheel", "Abbreviated Wheel"}, {"Conditioned Wheel", "Conditioned Wheel"},
        {"Selected", "Selected"}, {"Singles", "Singles"}, {"Doubles", "Doubles"},
        {"Triples", "Triples"}, {"combinations", "combinations"},
        {"Combinations", "Combinations"}, {"Hits", "Hits"}, {"Save", "Save"}, {"OK", "OK"},
        {"Cancel", "Cancel"}, {"Close", "Close"}, {"Teams", "Teams"}, {"Menu", "< Menu"},
        {"Make Wheel", "Make Wheel"}, {"Guarantee", " Guarantee "}, {"Print", "Print"},
        {"Delete", "Delete"}, {"Minimum", "Minimum"}, {"Maximum", "Maximum"}, {"of", "of"},
        {"Please Wait", "Please wait"}, {"Calculating", "Calculating"},
        {"Check Winnings", "Check Winnings"},
    };
    QList<QByteArray> lines;
    for (const auto& e : entries) {
        // Each entry becomes two lines, the key after a '*' and then its text; {"Menu", "< Menu"}
        // gives "*Menu" and "< Menu".
        lines.append(QByteArray("*") + e[0]);
        lines.append(e[1]);
    }
    return CrLf(lines);
}

} // namespace guitest
