/*
 * Reads and writes the game definition files and the settings file, each a short list of
 * Windows-1252 lines written through WriteTextLinesAtomic. A game file holds the header, the
 * display name, the pair count and a fixed "10" loaded as Reserved. The settings file holds the
 * header, a tag, the last game's name, a tag and the language name. LoadGameTable fills the
 * 1-based Games table, and ReadSettings must come after it, because SelectGameByName searches only
 * Games[1..GameCount].
 */
#include "uniGameFiles.h"

#include "model/uniIO.h"

namespace rav {

namespace {

QString DataFolder(const AppState& st)
{
    return st.ProgramFolder + QStringLiteral("data/");
}

QString SettingsPath(const AppState& st)
{
    return st.ProgramFolder + QLatin1String(kSettingsFileName);
}

// A missing line gives an empty string rather than an error.
QString Line(const QList<QByteArray>& lines, int index)
{
    return index < lines.size() ? DecodeBytes(lines[index], CodePage::Windows1252) : QString();
}

} // namespace

// For example, "Pools 13" gives "Pools13"; names that differ only in other characters share a stem
// and so share one file.
QString GameFileStem(const QString& name)
{
    QString stem;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) {
            stem.append(c);
        }
    }
    return stem;
}

QString GameFilePath(const AppState& st, const QString& name)
{
    return DataFolder(st) + GameFileStem(name) + QStringLiteral(".def");
}

bool WriteGameFile(const AppState& st, const QString& name, int pairs)
{
    // An empty stem would give the bare path "data/.def", so nothing is written.
    if (GameFileStem(name).isEmpty()) {
        return false;
    }
    WriteTextLinesAtomic(GameFilePath(st, name),
                         {QByteArray(kHeaderLine), EncodeText(name, CodePage::Windows1252),
                          QByteArray::number(pairs), QByteArray("10")});
    return true;
}

QString DefaultGameName()
{
    return QStringLiteral("Pools 13");
}

void LoadGameTable(AppState& st)
{
    // The second pass runs only after the default file was written, so the default game is loaded
    // through the same path as any other file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int count = 0;
        const QString folder = DataFolder(st);
        for (const QString& file : ListFolder(folder, QStringLiteral(".def"))) {
            if (count == MaxGames) {
                break;
            }
            tLutrija game;
            try {
                const QList<QByteArray> lines = ReadTextLines(folder + file, kGameFileCap, 4);
                game.Name = Line(lines, 1);
                game.Pairs = StrToInt(Line(lines, 2));
                game.Reserved = StrToInt(Line(lines, 3));
            } catch (const RunError&) {
                continue; // unreadable, or line 3 or 4 not a number: skip this file
            }
            if (game.Pairs < MinPairs || game.Pairs > MaxPairs) {
                continue;
            }
            // The pre-increment fills slots 1..count and leaves slot 0 unused.
            st.Games[++count] = game;
        }
        // Slots above the new count are cleared so that games from an earlier load do not linger.
        for (int i = count + 1; i <= MaxGames; ++i) {
            st.Games[i] = tLutrija{};
        }
        st.GameCount = count;
        if (count > 0 || attempt == 1) {
            break;
        }
        // Nothing loadable: give the program one game to open.
        try {
            EnsureFolder(folder);
            WriteGameFile(st, DefaultGameName(), 13);
        } catch (const RunError&) {
            // A folder that cannot be written: hold the default game in memory only.
            st.Games[1] = tLutrija{DefaultGameName(), 13, 10};
            st.GameCount = 1;
            break;
        }
    }
    // An out-of-range current game falls back to game 1.
    if (st.CurrentGame < 1 || st.CurrentGame > st.GameCount) {
        st.CurrentGame = 1;
    }
}

bool SelectGameByName(AppState& st, const QString& name)
{
    int found = 0;
    // The loop does not stop at a match, so the last of several equal names wins.
    for (int i = 1; i <= st.GameCount; ++i) {
        if (st.Games[i].Name == name) {
            found = i;
        }
    }
    if (found == 0) {
        return false;
    }
    st.CurrentGame = found;
    return true;
}

void ReadSettings(AppState& st)
{
    // The program folder is never listed: its stale temporary files go here.
    RemoveStaleTemporaryFiles(st.ProgramFolder);
    QList<QByteArray> lines;
    try {
        lines = ReadTextLines(SettingsPath(st), kGameFileCap, 5);
    } catch (const RunError&) {
        st.CurrentGame = 1;
        st.LanguageName = QStringLiteral("English");
        return;
    }
    // Game 1 is set first, so that a name found nowhere leaves game 1 selected.
    st.CurrentGame = 1;
    SelectGameByName(st, Line(lines, 2));
    // The language has no fallback here; a file with no fifth line leaves it empty.
    st.LanguageName = Line(lines, 4);
}

void ReportSettingsErrorOnce(AppState& st, const std::function<void()>& work)
{
    try {
        work();
    } catch (const SettingsWriteError&) {
        if (st.SettingsErrorShown) {
            return;
        }
        st.SettingsErrorShown = true;
        throw;
    }
    // Only a success clears the flag, so that a later failure is reported again.
    st.SettingsErrorShown = false;
}

void WriteSettingsReportedOnce(AppState& st)
{
    ReportSettingsErrorOnce(st, [&st] { WriteSettings(st); });
}

void WriteSettings(const AppState& st)
{
    // With no valid current game, an empty name is written.
    const QString game = st.CurrentGame >= 1 && st.CurrentGame <= st.GameCount
                             ? st.Games[st.CurrentGame].Name
                             : QString();
    try {
        WriteTextLinesAtomic(SettingsPath(st),
                             {QByteArray(kHeaderLine), QByteArray("[LAST OPENED]"),
                              EncodeText(game, CodePage::Windows1252), QByteArray("[LANGUAGE]"),
                              EncodeText(st.LanguageName, CodePage::Windows1252)});
    } catch (const SettingsWriteError&) {
        // This clause must stay ahead of the RunError one, because SettingsWriteError derives from
        // RunError and would otherwise be wrapped a second time.
        throw;
    } catch (const RunError& e) {
        throw SettingsWriteError(e.Text());
    }
}

} // namespace rav
