/*
 * Reads a language file and spreads its texts across the program. A file is a series of line
 * pairs, a key line and a text line, decoded in the code page implied by the language's name. Each
 * key, minus its first character, is looked up in a fixed table. A table row lists the controls,
 * as a window and an object name, that take the text. A row may also name a tUiWords field that
 * keeps the text for composed messages, and some rows add " ..." to their captions. After the file
 * is applied, captions built from the stored words are set, the status line is refreshed and the
 * settings are written.
 */
#include "uniLanguage.h"

#include "games/uniGameFiles.h"

#include <QRegularExpression>

namespace rav {

namespace {

using F = FormId;

// Each row holds the key as written in files, the targets that show the text, an optional tUiWords
// member and whether captions get an ellipsis. One key can feed several controls, and a row with
// no targets only stores a word.
std::vector<tLangKey> BuildKeyTable()
{
    // Every control is named by its object name in its window; an empty name
    // stands for the window's title.
    return {
        { "File", { { F::Main, "mnuFile" } } },
        { "Language", { { F::Main, "mnuLanguage" } } },
        { "Tickets", { { F::Main, "mnuTickets" } } },
        { "Open Game", { { F::Main, "mnuOpenGame" }, { F::Open, "" } } },
        { "Open", { { F::Open, "btnOpen" } } },
        { "New Game", { { F::Main, "mnuNewGame" }, { F::NewGame, "" } } },
        { "Exit", { { F::Main, "mnuExit" } } },
        { "Selection", { { F::Main, "mnuSelection" } } },
        { "Clear Teams", { { F::Main, "btnClearTeams" } } },
        { "Clear All", { { F::Main, "mnuClearAll" }, { F::Main, "btnClearAll" } } },
        { "Select All", { { F::Main, "mnuSelectAll" }, { F::Main, "btnSelectAll" } } },
        { "Help", { { F::Main, "mnuHelp" }, { F::Help, "" } } },
        { "Contents", { { F::Main, "mnuContents" } } },
        { "Pairs:", { { F::NewGame, "lblPairs" } } },
        { "Name:", { { F::NewGame, "lblName" } } },
        { "New Ticket", { { F::NewTicket, "" } } },
        { "Enter Ticket Name", { { F::NewTicket, "lblEnterName" } } },
        { "Ticket Saved", {}, &tUiWords::LangTicketSaved },
        { "About", { { F::Main, "mnuAbout" } } },
        { "Full Wheel", { { F::Main, "btnFullWheel" } }, &tUiWords::LangFullWheel },
        { "Abbreviated Wheel", { { F::Main, "btnAbbWheel" } }, &tUiWords::LangAbbWheel },
        { "Conditioned Wheel", { { F::Main, "btnCondWheels" } }, &tUiWords::LangCondWheel },
        { "Selected", {}, &tUiWords::LangSelected },
        { "Singles", {}, &tUiWords::LangSingles },
        { "Doubles", {}, &tUiWords::LangDoubles },
        { "Triples", {}, &tUiWords::LangTriples },
        { "combinations", {}, &tUiWords::LangCombinations },
        { "Combinations", { { F::CheckW, "lblComb" }, { F::Lines, "" } } },
        { "Hits", { { F::CheckW, "lblWins" } } },
        { "Save", { { F::Lines, "btnSaveNewTicket" }, { F::NewTicket, "btnSave" } } },
        { "OK", {}, &tUiWords::LangOK },
        { "Cancel", {}, &tUiWords::LangCancel },
        { "Close", {}, &tUiWords::LangClose },
        { "Teams", { { F::Main, "lblTeams" } } },
        { "Menu", { { F::Main, "btnMenu01" }, { F::Main, "btnMenu02" } } },
        { "Make Wheel", { { F::Main, "btnMakeAbbWheel" }, { F::Main, "btnMakeConditioned" } } },
        { "Guarantee", { { F::Main, "grpGuarantee" } } },
        { "Print", { { F::Tickets, "btnPrint" }, { F::Lines, "btnPrint" } } },
        { "Delete", { { F::Tickets, "btnDelete" } } },
        { "Minimum", { { F::Main, "lblMin1" }, { F::Main, "lblMin2" }, { F::Main, "lblMin3" } } },
        { "Maximum", { { F::Main, "lblMax1" }, { F::Main, "lblMax2" }, { F::Main, "lblMax3" } } },
        { "of", {}, &tUiWords::LangOf },
        { "Please Wait", { { F::Progress, "" } }, nullptr, true },
        { "Calculating", { { F::Progress, "lblcalc" } }, nullptr, true },
        { "Check Winnings", { { F::Tickets, "btnCheckW" } } },
        { "Replace Ticket", {}, &tUiWords::LangReplaceTicket },
        { "Replace Game", {}, &tUiWords::LangReplaceGame },
        { "Game Limit", {}, &tUiWords::LangGameLimit },
        { "Game Beyond Limit", {}, &tUiWords::LangGameBeyondLimit },
        { "Delete Ticket", {}, &tUiWords::LangDeleteTicket },
        { "Print Pages", {}, &tUiWords::LangPrintPages },
        { "Printing", {}, &tUiWords::LangPrinting },
        { "Name Cannot Contain", {}, &tUiWords::LangNameCannotContain },
        { "Name Control Characters", {}, &tUiWords::LangNameControl },
        { "Name Too Long", {}, &tUiWords::LangNameTooLong },
        { "Name Dots", {}, &tUiWords::LangNameDots },
        // The guarantee of a system: its window, the buttons that open it, and
        // the words of the texts it composes.
        { "Guarantee Check",
          { { F::Guarantee, "" }, { F::Lines, "btnGuarantee" }, { F::Tickets, "btnGuarantee" } } },
        { "Only results within these bounds", { { F::Guarantee, "chkBounds" } } },
        { "At least", { { F::Guarantee, "lblBoundMin" } } },
        { "At most", { { F::Guarantee, "lblBoundMax" } } },
        { "Count Again", { { F::Guarantee, "btnCount" } } },
        { "Hit Table", { { F::Guarantee, "lblHitTable" } } },
        { "Multi-level Table", { { F::Guarantee, "lblLevels" } } },
        { "pairs and combinations", {}, &tUiWords::LangGuaranteeSystem },
        { "results within the marks", {}, &tUiWords::LangGuaranteeSpace },
        { "results within the bounds", {}, &tUiWords::LangGuaranteeWithin },
        { "guaranteed within the marks", {}, &tUiWords::LangGuaranteedMarks },
        { "guaranteed within the bounds", {}, &tUiWords::LangGuaranteedBounds },
        { "column hits", {}, &tUiWords::LangColumnHits },
        { "column results", {}, &tUiWords::LangColumnResults },
        { "column share", {}, &tUiWords::LangColumnShare },
        { "column hits or more", {}, &tUiWords::LangColumnOrMore },
        { "column least", {}, &tUiWords::LangColumnLeast },
        { "column average", {}, &tUiWords::LangColumnAverage },
        { "holes", {}, &tUiWords::LangHoles },
        { "holes listed", {}, &tUiWords::LangHolesListed },
        { "no result within the bounds", {}, &tUiWords::LangNoResult },
        // The reduction of a system: the viewer's button, its window, and the
        // description of a reduced wheel.
        { "Reduce", { { F::Lines, "btnReduce" }, { F::Reduce, "" } } },
        { "Reduced Wheel", {}, &tUiWords::LangReducedWheel },
        { "Level", { { F::Reduce, "grpLevel" } } },
        { "Rows from", { { F::Reduce, "grpCentres" } } },
        { "Any within the marks", { { F::Reduce, "radAny" } } },
        { "Only this system's", { { F::Reduce, "radOwn" } } },
        { "Effort", { { F::Reduce, "grpEffort" } } },
        { "About 5 seconds", { { F::Reduce, "radQuick" } } },
        { "About 30 seconds", { { F::Reduce, "radMedium" } } },
        { "About 5 minutes", { { F::Reduce, "radLong" } } },
        { "Start", { { F::Reduce, "btnStart" } } },
        { "Stop", { { F::Reduce, "btnStop" } } },
        { "Use", { { F::Reduce, "btnUse" } } },
        { "Best so far", { { F::Reduce, "lblBest" } } },
        { "Left to cover", { { F::Reduce, "lblLeft" } } },
        { "Time", { { F::Reduce, "lblTime" } } },
    };
}

QString Latin(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

const std::vector<tLangKey>& LanguageKeyTable()
{
    // Built once on first use and kept for the rest of the run, so the row pointers
    // FindLanguageKey returns stay valid.
    static const std::vector<tLangKey> table = BuildKeyTable();
    return table;
}

// Fills %1 and %2. For example, "Replace %1?" with first "Lotto" gives "Replace Lotto?", and a
// word lacking %1, such as "Delete", becomes "Delete Lotto". Because %1 is filled first, any "%2"
// inside the first argument is replaced as well.
QString FillWord(const QString& word, const QString& first, const QString& second)
{
    QString text = word;
    if (!text.contains(QLatin1String("%1"))) {
        // A translation that lost its place holder still names what it asks about.
        text += QStringLiteral(" %1");
    }
    text.replace(QLatin1String("%1"), first);
    return text.replace(QLatin1String("%2"), second);
}

// Searches linearly, matching case exactly; the first matching row wins. An unknown key gives
// nullptr, and ApplyLanguage skips that entry.
const tLangKey* FindLanguageKey(const QString& key)
{
    for (const tLangKey& row : LanguageKeyTable()) {
        if (key == QLatin1String(row.Key)) {
            return &row;
        }
    }
    return nullptr;
}

// Only the names Bosanski and Hrvatski map to Windows-1250. Every other name, unknown ones
// included, gets Windows-1252.
CodePage LanguageCodePage(const QString& name)
{
    if (name == QLatin1String("Bosanski") || name == QLatin1String("Hrvatski")) {
        return CodePage::Windows1250;
    }
    return CodePage::Windows1252;
}

int LanguageCharset(const QString& name)
{
    return LanguageCodePage(name) == CodePage::Windows1250 ? CharsetCentralEuropean
                                                           : CharsetWestern;
}

// Only a single leading & is removed: "&English" gives "English", while "E&nglish" is returned
// unchanged.
QString StripAccelerator(const QString& caption)
{
    if (caption.startsWith(QLatin1Char('&'))) {
        return caption.mid(1);
    }
    return caption;
}

QString LanguageFolder(const AppState& st)
{
    return st.ProgramFolder + QStringLiteral("languages/");
}

// The exact name is used when FileSize finds it (a result of zero or more). Otherwise the first
// folder entry equal to it ignoring case is used, so "english.lng" serves a request for
// "English.lng". With neither, the exact path is returned, which names no existing file.
QString ResolveFileName(const QString& folder, const QString& name)
{
    if (FileSize(folder + name) >= 0) {
        return folder + name;
    }
    for (const QString& entry : ListFolder(folder, QString())) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + entry;
        }
    }
    return folder + name;
}

QString LanguageFilePath(const AppState& st, const QString& name)
{
    return ResolveFileName(LanguageFolder(st), name + QStringLiteral(".lng"));
}

bool LanguageFileExists(const AppState& st, const QString& name)
{
    return IsRegularFile(LanguageFilePath(st, name));
}

QString HelpPagePath(const AppState& st)
{
    return ResolveFileName(LanguageFolder(st), st.LanguageName + QStringLiteral("-help.htm"));
}

QString DeclaredCharset(const QByteArray& page)
{
    // Only the first 1024 bytes are searched, read as Latin-1 so every byte maps to one character.
    // The value is lower-cased, so charset="UTF-8" gives "utf-8"; a page with no declaration gives
    // an empty string.
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(page.left(1024)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QList<tLangEntry> ParseLanguageEntries(const QByteArray& bytes, CodePage cp)
{
    // Lines are taken two at a time, even lines as keys and odd lines as texts. At most 2 ×
    // MaxLangEntries lines are split and at most MaxLangEntries entries kept, and a final key with
    // no text line gets an empty text.
    const QList<QByteArray> lines = SplitTextLines(bytes, 2 * MaxLangEntries);
    QList<tLangEntry> entries;
    for (qsizetype i = 0; i < lines.size() && entries.size() < MaxLangEntries; i += 2) {
        tLangEntry e;
        e.Key = DecodeBytes(lines[i], cp);
        if (i + 1 < lines.size()) {
            e.Text = DecodeBytes(lines[i + 1], cp);
        }
        entries.append(e);
    }
    return entries;
}

QList<tLangEntry> ReadLanguageFile(const AppState& st, const QString& name)
{
    return ParseLanguageEntries(
        ReadWholeFile(LanguageFilePath(st, name), kLanguageFileCap), LanguageCodePage(name));
}

QString EntryKey(const tLangEntry& entry)
{
    // The key line's first character is dropped; the table is matched against the rest.
    return entry.Key.mid(1);
}

QStringList LanguageNames(const AppState& st)
{
    QStringList names;
    // File names ending in .lng are taken in the order ListFolder returns, up to MaxLanguageNames
    // of them. Cutting the last four characters turns "English.lng" into "English".
    for (const QString& file : ListFolder(LanguageFolder(st), QStringLiteral(".lng"))) {
        if (names.size() == MaxLanguageNames) {
            break;
        }
        names.append(file.left(file.size() - 4));
    }
    return names;
}

// Returns true only when the stored language has no file and English.lng exists; in that case the
// stored name becomes English.
bool FallBackToEnglish(AppState& st)
{
    const QString english = QStringLiteral("English");
    if (LanguageFileExists(st, st.LanguageName) || !LanguageFileExists(st, english)) {
        return false;
    }
    st.LanguageName = english;
    return true;
}

void ApplyLanguage(AppState& st, const QString& name, LanguageSink& sink)
{
    const QString language = StripAccelerator(name);
    // The name is stored before reading, so st.LanguageName changes even if the read below fails.
    st.LanguageName = language;
    // A read failure leaves by exception here, before any caption has been set.
    const QList<tLangEntry> entries = ReadLanguageFile(st, language);

    sink.SetCharset(LanguageCharset(language));

    for (const tLangEntry& entry : entries) {
        const tLangKey* row = FindLanguageKey(EntryKey(entry));
        if (row == nullptr) {
            continue;
        }
        // The ellipsis is added to captions only; the stored word keeps the plain text.
        const QString text = row->Ellipsis ? entry.Text + QStringLiteral(" ...") : entry.Text;
        for (const tLangTarget& target : row->Targets) {
            sink.SetCaption(target.Form, Latin(target.Control), text);
        }
        if (row->Word != nullptr) {
            // Pointer to member: the text is written into whichever tUiWords field the row names.
            st.Words.*(row->Word) = entry.Text;
        }
    }

    // The captions composed from the shared words, whatever the file held.
    const tUiWords& w = st.Words;
    sink.SetCaption(F::Lines, QStringLiteral("btnClose"), w.LangClose);
    sink.SetCaption(F::Tickets, QStringLiteral("btnClose"), w.LangClose);
    sink.SetCaption(F::Main, QStringLiteral("lblTriples"), w.LangTriples);
    sink.SetCaption(F::Main, QStringLiteral("lblDoubles"), w.LangDoubles);
    sink.SetCaption(F::Main, QStringLiteral("lblCombinations"), w.LangCombinations);
    sink.SetCaption(F::NewGame, QStringLiteral("btnOK"), w.LangOK);
    sink.SetCaption(F::NewGame, QStringLiteral("btnCancel"), w.LangCancel);
    sink.SetCaption(F::Progress, QStringLiteral("btncancel"), w.LangCancel);
    sink.SetCaption(F::NewTicket, QStringLiteral("btnCancel"), w.LangCancel);
    // rad1 to rad3 take the captions GuaranteeCaption composes for levels 1 to 3 from the current
    // state.
    for (int level = 1; level <= 3; ++level) {
        sink.SetCaption(F::Main, QStringLiteral("rad%1").arg(level), GuaranteeCaption(st, level));
    }
    sink.SetCaption(F::Open, QStringLiteral("btncancel"), w.LangCancel);
    sink.RefreshStatusLine();
    // The settings are written last. If the write fails, the exception leaves after every caption
    // and the status line are already updated.
    WriteSettings(st);
}

} // namespace rav
