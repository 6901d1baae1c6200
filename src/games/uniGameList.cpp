/*
 * Builds the Open Game list and reloads the game table around the open game. ListGameNames applies
 * its own acceptance tests to the files but stops at MaxOpenListGames rather than MaxGames, and
 * SortedForList orders the result. ReloadGamesKeepingOpenGame takes a copy of the table before
 * LoadGameTable and puts it back when the reload would drop the open game.
 */
#include "uniGameList.h"

#include "games/uniGameFiles.h"
#include "model/uniIO.h"

#include <algorithm>

namespace rav {

QStringList ListGameNames(const AppState& st)
{
    const QString folder = st.ProgramFolder + QStringLiteral("data/");
    QStringList names;
    for (const QString& file : ListFolder(folder, QStringLiteral(".def"))) {
        if (names.size() == MaxOpenListGames) {
            break;
        }
        try {
            const QList<QByteArray> lines = ReadTextLines(folder + file, kGameFileCap, 4);
            // Files with fewer than four lines are skipped.
            if (lines.size() < 4) {
                continue;
            }
            const int pairs = StrToInt(DecodeBytes(lines[2], CodePage::Windows1252));
            StrToInt(DecodeBytes(lines[3], CodePage::Windows1252));
            if (pairs < MinPairs || pairs > MaxPairs) {
                continue;
            }
            names.append(DecodeBytes(lines[1], CodePage::Windows1252));
        } catch (const RunError&) {
            continue; // a file the game table skips is not offered either
        }
    }
    return names;
}

QString ReadGameName(const QString& path)
{
    try {
        const QList<QByteArray> lines = ReadTextLines(path);
        return lines.size() > 1 ? DecodeBytes(lines[1], CodePage::Windows1252) : QString();
    } catch (const RunError&) {
        return QString();
    }
}

QStringList SortedForList(QStringList names)
{
    // Case-insensitive order first, then byte order as the tie-break: "pools" and "Pools" compare
    // equal, and "Pools" comes first because 'P' sorts before 'p'.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool ReloadGamesKeepingOpenGame(AppState& st)
{
    const bool hadGame = st.CurrentGame >= 1 && st.CurrentGame <= st.GameCount;
    const tLutrija open = hadGame ? st.Games[st.CurrentGame] : tLutrija{};
    // The copy is restored below when the reload would lose the open game.
    const auto oldGames = st.Games;
    const int oldCount = st.GameCount;
    const int oldCurrent = st.CurrentGame;
    LoadGameTable(st);
    int byName = 0;
    int byNameAndPairs = 0;
    // Both indices keep the last match, the same rule SelectGameByName uses.
    for (int i = 1; i <= st.GameCount; ++i) {
        if (st.Games[i].Name == open.Name) {
            byName = i;
            if (st.Games[i].Pairs == open.Pairs) {
                byNameAndPairs = i;
            }
        }
    }
    // When the table is not full, a missing name means the file itself is gone, and game 1 is
    // taken instead.
    if (hadGame && byName == 0 && st.GameCount == MaxGames) {
        // More game files than the table holds pushed the open game out of it:
        // the table stays as it was rather than change the game under the user.
        st.Games = oldGames;
        st.GameCount = oldCount;
        st.CurrentGame = oldCurrent;
        return false;
    }
    st.CurrentGame = byNameAndPairs != 0 ? byNameAndPairs : (byName != 0 ? byName : 1);
    const tLutrija& now = st.Games[st.CurrentGame];
    // True as well when no game was open before the reload.
    return !hadGame || now.Name != open.Name || now.Pairs != open.Pairs;
}

} // namespace rav
