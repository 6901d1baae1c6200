#include "wgLibrary.h"

#include "wgLift.h"
#include "wgNested.h"
#include "wgOrbits.h"
#include "wgMatrix.h"

#include "engine/uniWheelCheck.h"
#include "engine/uniWheels.h"
#include "model/uniIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

namespace wg {

namespace {

// Spaces up to this many results are searched directly.
constexpr std::uint64_t kDirectMax = 600000;
// Spaces above this many results are also searched through syndromes.
constexpr std::uint64_t kSyndromeMin = 2000;
// The syndrome spaces tried hold at most this many points.
constexpr std::uint64_t kSyndromeMax = 40000;
// Syndrome spaces up to this many points also get the search of the matrix
// together with the cosets, with this many moves per try at effort 1.
constexpr std::uint64_t kMatrixMax = 19683;
constexpr std::uint64_t kMatrixMoves = 200000;
// Tabu tries per shape at level 1, and the steps of each (times the effort),
// in syndrome spaces up to this many points: a step weighs every column
// change against every coset, which grows with the square of the cosets.
constexpr int kTabuTries = 8;
constexpr std::uint64_t kTabuSteps = 5000;
constexpr std::uint64_t kTabuMax = 6561;
// The weighted search over matrices of every kind ("kinds"): syndrome spaces
// up to this many points (a matrix given as "kinds:COLUMNS" is searched in any
// space whose table of balls the weighted search can hold), and at most this
// many kinds of matrix for a shape (a tenth as many in a run without a time
// cap, where two kinds get a long search).
constexpr std::uint64_t kKindsMax = 6561;
constexpr std::size_t kKinds = 300;
// Moves per size of a search at effort 1.
constexpr std::uint64_t kBaseMoves = 60000;
// Steps of the weighted search at effort 1.
constexpr std::uint64_t kWeightedSteps = 2000000;
// The weighted search started from a wheel ("from-wheel") may hold a table of
// balls of this many entries (1 GB).
constexpr std::uint64_t kWeightedFromMax = std::uint64_t(1) << 28;
// Steps of the weighted search for one subgroup of a wheel's translations
// ("lift"), times the effort, and how many subgroups at most.
constexpr std::uint64_t kLiftSteps = 300000;
constexpr int kLiftTries = 1000;
// The search that anneals the columns around a tabu search over the cosets:
// column changes per try and tries per syndrome space (both times the
// effort), tabu steps after each change.
constexpr double kNestedChanges = 400;
constexpr double kNestedTries = 1000;
constexpr std::uint64_t kNestedInner = 200;

// Whether --shapes lets the searches over cosets use the syndrome space
// 3^a x 2^b (all spaces when it names none).
bool ShapeAllowed(const Options& o, int a, int b)
{
    return o.Shapes.empty()
        || std::find(o.Shapes.begin(), o.Shapes.end(), std::array<int, 2>{ a, b }) != o.Shapes.end();
}

// The rows the rules count for a part of a direct sum: the whole space
// without misses, one row when the misses reach every pair, else the given
// wheel's (0: none).
std::uint64_t PartSize(int t, int d, int k, const Code* wheel)
{
    if (k == 0) {
        return SpaceSize(t, d);
    }
    if (k >= t + d) {
        return 1;
    }
    return wheel ? wheel->Size() : 0;
}

// What each of `parts` parts gets of a time budget of `seconds` when `spent`
// seconds of it are gone (0: no cap).
double EqualShare(double seconds, double spent, std::size_t parts)
{
    return seconds > 0 ? (seconds - spent) / static_cast<double>(parts) : 0;
}

std::uint64_t Mix(std::uint64_t seed, int t, int d, int k, int salt = 0)
{
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(t) * 1000003u
        + static_cast<std::uint64_t>(d) * 10007u + static_cast<std::uint64_t>(k) * 101u
        + static_cast<std::uint64_t>(salt);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
}

// Worsening moves: at levels 1 and 2 the best move for an uncovered point is
// always made; at level 3, with its large balls, only now and then.
double LevelTemperature(int k)
{
    return k >= 3 ? 1.0 : 0.0;
}

std::uint64_t Binomial(int n, int r)
{
    if (r < 0 || r > n) {
        return 0;
    }
    std::uint64_t c = 1;
    for (int i = 1; i <= r; ++i) {
        c = c * static_cast<std::uint64_t>(n - r + i) / static_cast<std::uint64_t>(i);
    }
    return c;
}

std::string CellText(int t, int d, int k)
{
    return "(" + std::to_string(t) + "," + std::to_string(d) + ";" + std::to_string(k) + ")";
}

QString ProvenanceKey(int t, int d, int k)
{
    return QStringLiteral("%1\t%2\t%3").arg(t).arg(d).arg(k);
}

// Notes on how the shipped wheels were made: "T D k rows how" per line.
std::map<QString, std::pair<std::size_t, std::string>> ReadProvenance(const QString& path)
{
    std::map<QString, std::pair<std::size_t, std::string>> notes;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return notes;
    }
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 5) {
            continue;
        }
        const QString key = QStringLiteral("%1\t%2\t%3")
                                .arg(parts[0].toInt())
                                .arg(parts[1].toInt())
                                .arg(parts[2].toInt());
        notes[key] = { parts[3].toULongLong(), parts[4].toStdString() };
    }
    return notes;
}

// For a mixed cell whose wheel does not beat the bound `upper`: the smaller
// wheels whose shrinking would beat it through the rules that need no search,
// a direct sum with another cell (levels adding up to k) or a fold from one
// more triple. Each lever is the size the smaller wheel must reach; a size
// below that cell's lower bound is no lever. The two that ask for the
// smallest share of its rows are told, so that a focused search knows where
// one row less pays. `sizes` holds the library's rows per cell; a cell
// without a wheel takes part in no lever.
QString LeversText(const std::map<std::array<int, 3>, int>& sizes, const BoundsTable& bounds,
    int t, int d, int k, int upper)
{
    const auto rows = [&](int tt, int dd, int kk) -> std::uint64_t {
        if (kk == 0) {
            return SpaceSize(tt, dd);
        }
        if (tt + dd <= kk) {
            return 1;
        }
        const auto it = sizes.find({ tt, dd, kk });
        return it == sizes.end() ? 0 : static_cast<std::uint64_t>(it->second);
    };
    struct Lever {
        double Share; // the part of the smaller wheel's rows that must go
        QString Text;
    };
    std::vector<Lever> levers;
    const auto consider = [&](int tt, int dd, int kk, std::uint64_t now, std::uint64_t need,
                              const QString& how) {
        const CellBounds* b = bounds.Find(tt, dd, kk);
        if (now == 0 || now <= need || b == nullptr || need < std::uint64_t(b->Lower)) {
            return;
        }
        levers.push_back({ double(now - need) / double(now),
            QStringLiteral("(%1,%2;%3) from %4 to %5 rows (%6)")
                .arg(tt)
                .arg(dd)
                .arg(kk)
                .arg(now)
                .arg(need)
                .arg(how) });
    };
    const std::uint64_t below = static_cast<std::uint64_t>(upper) - 1;
    for (int t1 = 0; t1 <= t; ++t1) {
        for (int d1 = 0; d1 <= d; ++d1) {
            const int t2 = t - t1, d2 = d - d1;
            if (t1 + d1 == 0 || t2 + d2 == 0) {
                continue;
            }
            for (int k1 = 1; k1 <= k; ++k1) {
                const std::uint64_t partner = rows(t2, d2, k - k1);
                if (t1 + d1 <= k1 || partner == 0) {
                    continue;
                }
                consider(t1, d1, k1, rows(t1, d1, k1), below / partner,
                    QStringLiteral("direct sum with (%1,%2;%3)").arg(t2).arg(d2).arg(k - k1));
            }
        }
    }
    if (d > 0) {
        consider(t + 1, d - 1, k, rows(t + 1, d - 1, k), below, QStringLiteral("a triple folded"));
    }
    std::stable_sort(levers.begin(), levers.end(),
        [](const Lever& a, const Lever& b) { return a.Share < b.Share; });
    QStringList best;
    for (std::size_t i = 0; i < levers.size() && i < 2; ++i) {
        best << levers[i].Text;
    }
    return best.isEmpty()
        ? QStringLiteral("; no smaller wheel beats it through a direct sum or a fold "
                         "without going below its lower bound")
        : QStringLiteral("; beaten if ") + best.join(QStringLiteral(" or "));
}

} // namespace

bool BoundsTable::Load(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> p = line.split('\t');
        if (p.size() < 6) {
            error = QStringLiteral("malformed line in %1: %2").arg(path, QString::fromLatin1(line));
            return false;
        }
        CellBounds b;
        b.Lower = p[3].toInt();
        b.Upper = p[4].toInt();
        b.Kind = p[5].toStdString();
        cells_[{ p[0].toInt(), p[1].toInt(), p[2].toInt() }] = b;
    }
    return true;
}

const CellBounds* BoundsTable::Find(int t, int d, int k) const
{
    const auto it = cells_.find({ t, d, k });
    return it == cells_.end() ? nullptr : &it->second;
}

QString LibraryFileName(int t, int d, int k, std::size_t rows)
{
    return QString::asprintf("%02d%02d%02d%02d%06zu.txt", t, d, kPairs - k, kPairs, rows);
}

QByteArray LibraryFileBytes(const Code& c)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(c.Size()) * ((c.T + c.D + 1) / 2 + 2));
    for (const Row& r : c.Rows) {
        bytes.append(rav::PackWheelRow(r, c.T, c.D));
        bytes.append("\r\n");
    }
    return bytes;
}

Library::Library(Options options)
    : options_(std::move(options))
    , best_((kPairs + 1) * (kPairs + 1) * (kLevels + 1))
    , shipped_(best_.size())
    , shippedFile_(best_.size())
{
}

void Library::LoadShipped()
{
    const auto notes = ReadProvenance(options_.ProvenanceFile);
    const QString folder = QDir(options_.WheelsFolder).absolutePath() + QLatin1Char('/');
    for (const QString& name : rav::ListFolder(folder, QStringLiteral(".txt"))) {
        rav::tWheel w;
        if (!rav::ParseWheelFileName(name, w)) {
            continue;
        }
        const int k = w.OutOf - w.Hits;
        Code c;
        c.T = w.Triples;
        c.D = w.Doubles;
        QString error;
        if (!rav::ReadWheelRows(folder + name, w, c.Rows, error)) {
            std::fprintf(stderr, "skipping %s: %s\n", qPrintable(name), qPrintable(error));
            continue;
        }
        const int i = Index(c.T, c.D, k);
        if (!shipped_[i].Rows.empty() && shipped_[i].Size() <= c.Size()) {
            continue;
        }
        const auto note = notes.find(ProvenanceKey(c.T, c.D, k));
        c.How = note != notes.end() && note->second.first == c.Size() ? note->second.second
                                                                      : std::string("shipped");
        shipped_[i] = std::move(c);
        shippedFile_[i] = name;
    }
}

const Code* Library::Shipped(int t, int d, int k) const
{
    const Code& c = shipped_[Index(t, d, k)];
    return c.Rows.empty() ? nullptr : &c;
}

std::vector<std::string> Library::UnsupportedHowTexts() const
{
    static const QRegularExpression sum(
        QStringLiteral("^direct sum \\((\\d+),(\\d+);(\\d+)\\) x \\((\\d+),(\\d+);(\\d+)\\)$"));
    static const QRegularExpression fold(
        QStringLiteral("^\\((\\d+),(\\d+);(\\d+)\\) with a triple folded$"));
    auto size = [&](int t, int d, int k) -> std::uint64_t {
        if (t < 0 || d < 0 || t + d > kPairs || k < 0 || k > kLevels) {
            return 0;
        }
        return PartSize(t, d, k, Shipped(t, d, k));
    };
    std::vector<std::string> out;
    for (int t = 0; t <= kPairs; ++t) {
        for (int d = 0; t + d <= kPairs; ++d) {
            for (int k = 1; k <= kLevels; ++k) {
                const Code* c = Shipped(t, d, k);
                if (!c) {
                    continue;
                }
                const QString how = QString::fromStdString(c->How);
                std::uint64_t now = 0;
                bool named = false;
                if (const QRegularExpressionMatch m = sum.match(how); m.hasMatch()) {
                    named = true;
                    int v[6];
                    for (int i = 0; i < 6; ++i) {
                        v[i] = m.captured(i + 1).toInt();
                    }
                    const std::uint64_t a = size(v[0], v[1], v[2]), b = size(v[3], v[4], v[5]);
                    now = a != 0 && b != 0 && a <= UINT64_MAX / b ? a * b : 0;
                } else if (const QRegularExpressionMatch m = fold.match(how); m.hasMatch()) {
                    named = true;
                    // Only the wheel with one more triple and one double less folds into this one.
                    const int ft = m.captured(1).toInt(), fd = m.captured(2).toInt();
                    const Code* src = ft == t + 1 && fd == d - 1 && m.captured(3).toInt() == k
                        ? Shipped(ft, fd, k)
                        : nullptr;
                    now = src ? BestFold(*src).Size() : 0;
                }
                if (named && now != c->Size()) {
                    out.push_back(CellText(t, d, k) + ": \"" + c->How + "\" gives "
                        + (now ? std::to_string(now) + " rows" : std::string("no wheel"))
                        + " now, the wheel has " + std::to_string(c->Size()));
                }
            }
        }
    }
    return out;
}

const Code& Library::Best(int t, int d, int k) const
{
    return best_[Index(t, d, k)];
}

std::uint64_t Library::BestSize(int t, int d, int k) const
{
    return PartSize(t, d, k, &Best(t, d, k));
}

bool Library::Selected(int t, int d, int k) const
{
    if (options_.Cells.empty()) {
        return true;
    }
    return std::find(options_.Cells.begin(), options_.Cells.end(), std::array<int, 3>{ t, d, k })
        != options_.Cells.end();
}

void Library::Run(const BoundsTable& bounds)
{
    // Cells with more pairs than every chosen one serve no chosen cell.
    int last = options_.Cells.empty() || options_.WriteImproved ? kPairs : 0;
    for (const auto& c : options_.Cells) {
        last = std::max(last, c[0] + c[1]);
    }
    for (int n = 0; n <= last; ++n) {
        for (int t = n; t >= 0; --t) {
            for (int k = 1; k <= kLevels; ++k) {
                BuildCell(t, n - t, k, bounds);
            }
        }
    }
    if (options_.Write) {
        SaveProvenance();
    }
}

void Library::BuildCell(int t, int d, int k, const BoundsTable& bounds)
{
    const int n = t + d;
    const double started = Now();
    Code best;
    auto consider = [&](Code c, const std::string& how) {
        if (c.Rows.empty()) {
            return;
        }
        if (best.Rows.empty() || c.Size() < best.Size()) {
            if (!how.empty()) {
                c.How = how;
            }
            best = std::move(c);
        }
    };

    if (const Code* s = Shipped(t, d, k)) {
        consider(*s, "");
    }
    if (k >= n - 1) {
        consider(Elementary(t, d, k), "");
    }
    if (d == 0 && k == 1 && (t == 4 || t == 13)) {
        consider(TernaryHamming(t), "");
    }
    if (d == 0 && k == 2 && t == 11) {
        consider(TernaryGolay(), "");
    }
    if (d == 0 && k == 3 && t == 13) {
        consider(GolayBlockwise(), "");
    }
    // The Golay code's three parts joined with as few rows for the other
    // pairs as the annealing can make do with.
    if (k == 3 && t >= 11 && t - 11 + d >= 1 && t - 11 + d <= 4 && !best.Rows.empty()) {
        for (std::size_t rows = (best.Size() - 1) / 243; rows >= 1; --rows) {
            Code c = GolayBlockwiseSearch(t - 11, d, rows, Mix(options_.Seed, t, d, k, 13));
            if (c.Rows.empty()) {
                break;
            }
            consider(std::move(c), "");
        }
    }
    if (t == 0 && k == 1 && (d == 3 || d == 7 || d == 15)) {
        consider(BinaryHamming(d), "");
    }
    if (k >= 2 && !Best(t, d, k - 1).Rows.empty()) {
        consider(Best(t, d, k - 1), "as " + CellText(t, d, k - 1));
    }
    if (d >= 1) {
        const Code& src = Best(t + 1, d - 1, k);
        if (!src.Rows.empty() && (best.Rows.empty() || src.Size() < 2 * best.Size())) {
            consider(BestFold(src), CellText(t + 1, d - 1, k) + " with a triple folded");
        }
    }
    // Direct sums over every split of the coordinates and the misses.
    std::uint64_t sumSize = best.Rows.empty() ? UINT64_MAX : best.Size();
    std::array<int, 6> split{};
    bool haveSplit = false;
    for (int t1 = 0; t1 <= t; ++t1) {
        for (int d1 = 0; d1 <= d; ++d1) {
            const int t2 = t - t1, d2 = d - d1;
            if (t1 + d1 == 0 || t2 + d2 == 0) {
                continue;
            }
            // Each split once: the first part holds the first coordinates in order.
            if (std::make_pair(t1, d1) > std::make_pair(t2, d2)) {
                continue;
            }
            for (int k1 = 0; k1 <= k; ++k1) {
                const int k2 = k - k1;
                const std::uint64_t s1 = BestSize(t1, d1, k1), s2 = BestSize(t2, d2, k2);
                if (s1 == 0 || s2 == 0 || s1 > UINT64_MAX / s2) {
                    continue;
                }
                if (s1 * s2 < sumSize) {
                    sumSize = s1 * s2;
                    split = { t1, d1, k1, t2, d2, k2 };
                    haveSplit = true;
                }
            }
        }
    }
    if (haveSplit) {
        auto part = [&](int tt, int dd, int kk) {
            if (kk == 0) {
                return WholeSpace(tt, dd);
            }
            if (kk >= tt + dd) {
                return Elementary(tt, dd, kk);
            }
            return Best(tt, dd, kk);
        };
        auto label = [&](int tt, int dd, int kk) {
            if (kk == 0) {
                return "(" + std::to_string(tt) + "," + std::to_string(dd) + ";0)";
            }
            return CellText(tt, dd, kk);
        };
        consider(DirectSum(part(split[0], split[1], split[2]), part(split[3], split[4], split[5])),
            "direct sum " + label(split[0], split[1], split[2]) + " x "
                + label(split[3], split[4], split[5]));
    }

    if (!best.Rows.empty()) {
        TryAmalgamated(best, t, d, k);
    }

    const CellBounds* b = bounds.Find(t, d, k);
    const bool selected = Selected(t, d, k);
    if (selected && options_.Search) {
        Improve(best, k, b);
    }
    const Code* shipped = Shipped(t, d, k);
    const bool smaller = shipped == nullptr || best.Size() < shipped->Size();
    const bool write = selected || options_.WriteImproved;
    if (options_.Verbose && (selected || (write && smaller))) {
        std::printf("%-10s %8zu rows  %-52s bounds %d-%d  %.1fs%s\n", CellText(t, d, k).c_str(),
            best.Size(), best.How.c_str(), b ? b->Lower : 0, b ? b->Upper : 0, Now() - started,
            smaller ? "  (new)" : "");
        std::fflush(stdout);
    }
    if (write && options_.Write && smaller && WriteCell(best, k)) {
        SaveProvenance();
    }
    best_[Index(t, d, k)] = std::move(best);
}

void Library::TryAmalgamated(Code& best, int t, int d, int k)
{
    // Every split of the coordinates with one of them shared and of the
    // misses (each part at least 1), smallest expected size first.
    struct Split {
        int T1, D1, K1, T2, D2, K2;
        bool Ternary;
        std::uint64_t Expected;
    };
    std::vector<Split> splits;
    for (int shared = 0; shared < 2; ++shared) {
        const bool ternary = shared == 0;
        const int tt = ternary ? t + 1 : t, dd = ternary ? d : d + 1;
        for (int t1 = 0; t1 <= tt; ++t1) {
            for (int d1 = 0; d1 <= dd; ++d1) {
                const int t2 = tt - t1, d2 = dd - d1;
                if (ternary ? (t1 == 0 || t2 == 0) : (d1 == 0 || d2 == 0)) {
                    continue;
                }
                for (int k1 = 1; k1 < k; ++k1) {
                    const int k2 = k - k1;
                    if (k1 >= t1 + d1 || k2 >= t2 + d2 || t1 + d1 > kPairs || t2 + d2 > kPairs) {
                        continue;
                    }
                    const Code& a = Best(t1, d1, k1);
                    const Code& b = Best(t2, d2, k2);
                    if (a.Rows.empty() || b.Rows.empty()) {
                        continue;
                    }
                    const std::uint64_t expected = a.Size() * b.Size() / (ternary ? 3 : 2);
                    if (expected < best.Size()) {
                        splits.push_back({ t1, d1, k1, t2, d2, k2, ternary, expected });
                    }
                }
            }
        }
    }
    std::sort(splits.begin(), splits.end(),
        [](const Split& x, const Split& y) { return x.Expected < y.Expected; });
    // The radius only adds up when both codes are normal in the shared
    // coordinate: a few choices of the coordinates and of the symbols' order
    // are checked exhaustively, the first that keeps the level is taken.
    int checks = 0;
    const std::array<std::array<int, 3>, 6> perms{ { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 },
        { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } } };
    for (const Split& sp : splits) {
        if (sp.Expected >= best.Size() || checks >= 24) {
            break;
        }
        const Code& a = Best(sp.T1, sp.D1, sp.K1);
        const Code& b = Best(sp.T2, sp.D2, sp.K2);
        const int na = sp.Ternary ? a.T : a.D, nb = sp.Ternary ? b.T : b.D;
        const std::vector<int> ca{ 0, na - 1, na / 2 }, cb{ 0, nb - 1 };
        bool done = false;
        for (std::size_t i = 0; i < ca.size() && !done; ++i) {
            if (i > 0 && std::find(ca.begin(), ca.begin() + i, ca[i]) != ca.begin() + i) {
                continue;
            }
            for (std::size_t j = 0; j < cb.size() && !done; ++j) {
                if (j > 0 && cb[j] == cb[0]) {
                    continue;
                }
                for (std::size_t p = 0; p < (sp.Ternary ? perms.size() : 2) && !done; ++p) {
                    const std::array<int, 3> perm = sp.Ternary
                        ? perms[p]
                        : (p == 0 ? std::array<int, 3>{ 0, 1, 2 } : std::array<int, 3>{ 1, 0, 2 });
                    Code c = Amalgamate(a, ca[i], b, cb[j], sp.Ternary, perm);
                    if (c.Size() >= best.Size() || checks >= 24) {
                        continue;
                    }
                    ++checks;
                    const rav::WheelCoverage cover = rav::MeasureWheel(c.T, c.D, c.Rows);
                    if (cover.Ok && cover.Misses <= k) {
                        c.How = "amalgamated sum " + CellText(sp.T1, sp.D1, sp.K1) + " x "
                            + CellText(sp.T2, sp.D2, sp.K2) + ", a shared "
                            + (sp.Ternary ? "triple" : "double");
                        best = std::move(c);
                        done = true;
                    }
                }
            }
        }
    }
}


namespace {

// The columns of "kinds:COLUMNS" for the syndrome space 3^a x 2^b, the unit ones
// first; false if the text does not fit that space and the cell.
bool GivenColumns(const std::string& text, int a, int b, int t, int d, std::vector<Elem>& tc,
    std::vector<Elem>& bc)
{
    const std::size_t slash = text.find('/');
    const std::string ternary = text.substr(0, slash);
    const std::string binary = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    const auto split = [](const std::string& s) {
        std::vector<std::string> parts;
        std::size_t pos = 0;
        while (pos < s.size()) {
            std::size_t end = s.find(',', pos);
            if (end == std::string::npos) {
                end = s.size();
            }
            parts.push_back(s.substr(pos, end - pos));
            pos = end + 1;
        }
        return parts;
    };
    // One column: n digits, each below `base`; a 1 sets its bit in `ones`, a 2
    // in `twos` (a binary column is its ones).
    const auto column = [](const std::string& c, int n, char base, std::uint32_t& ones,
                            std::uint32_t& twos) {
        ones = twos = 0;
        if (static_cast<int>(c.size()) != n) {
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const char digit = c[static_cast<std::size_t>(i)];
            if (digit < '0' || digit >= base) {
                return false;
            }
            ones |= std::uint32_t(digit == '1') << i;
            twos |= std::uint32_t(digit == '2') << i;
        }
        return true;
    };
    tc.clear();
    bc.clear();
    for (int i = 0; i < a; ++i) {
        tc.push_back(MakeElem(1u << i, 0, 0));
    }
    for (int i = 0; i < b; ++i) {
        bc.push_back(MakeElem(0, 0, 1u << i));
    }
    std::uint32_t ones = 0, twos = 0;
    for (const std::string& c : split(ternary)) {
        if (!column(c, a, '3', ones, twos)) {
            return false;
        }
        tc.push_back(MakeElem(ones, twos, 0));
    }
    for (const std::string& c : split(binary)) {
        if (!column(c, b, '2', ones, twos)) {
            return false;
        }
        bc.push_back(MakeElem(0, 0, ones));
    }
    return static_cast<int>(tc.size()) == t && static_cast<int>(bc.size()) == d;
}

// Keeps the union of these cosets of the matrix with these columns as the
// run's best wheel when it is smaller (two cosets may be the same); its note
// names the cosets, the syndrome space 3^a x 2^b and then `how`.
bool KeepUnion(SearchRun& r, int a, int b, const std::vector<Elem>& syndromes,
    const std::vector<Elem>& ternaryColumns, const std::vector<Elem>& binaryColumns,
    const char* how)
{
    Code c = ExpandSyndromes(
        syndromes, a, b, r.Best.T, r.Best.D, ternaryColumns, binaryColumns);
    if (c.Size() >= r.Best.Size()) {
        return false;
    }
    c.How = "union of " + std::to_string(syndromes.size()) + " cosets, syndromes 3^"
        + std::to_string(a) + "x2^" + std::to_string(b) + ", " + how;
    r.Best = std::move(c);
    return true;
}

// The dimensions of "lift:a,b": a ternary and b binary ones to give up, at
// least one.
bool LiftDimensions(const std::string& text, int& a, int& b)
{
    const QStringList f = QString::fromStdString(text).split(QLatin1Char(','));
    bool ok1 = false, ok2 = false;
    a = f.value(0).toInt(&ok1);
    b = f.value(1).toInt(&ok2);
    return f.size() == 2 && ok1 && ok2 && a >= 0 && b >= 0 && a + b > 0;
}

// Local searches in the wheel's own space: the tabu search coming down from
// the cell's wheel or a greedy one, then the weighted search from a greedy
// wheel of its own.
void DirectSearch(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K, t = best.T, d = best.D;
    const double started = Now();
    std::mt19937_64 rng(r.Seed);
    const CoverProblem p = HammingProblem(t, d, k);
    // A wheel built by a rule is a deep local minimum; the search does
    // better coming down from a greedy wheel unless that is much larger.
    std::vector<Elem> start = CodeToElems(best);
    bool fromGreedy = false;
    std::vector<Elem> greedy = GreedyCover(p, rng);
    if (greedy.size() * 10 < start.size() * 13) {
        start = std::move(greedy);
        fromGreedy = true;
    }
    SearchLimits limits;
    limits.MovesPerSize = static_cast<std::uint64_t>(kBaseMoves * r.Opt.Effort);
    limits.MinSize = r.Lower;
    limits.Temperature = LevelTemperature(k);
    // Half the time left where the weighted search follows, else all of it.
    const bool weighted = WeightedFits(p);
    limits.Seconds = r.Seconds > 0
        ? std::max(1.0, (r.Seconds - (Now() - started)) / (weighted ? 2 : 1))
        : 0;
    const SearchOutcome out = LowerCover(p, start, best.Size() - 1, limits, rng);
    if (!out.Best.empty() && out.Best.size() < best.Size()) {
        const std::string how = best.How;
        best = ElemsToCode(out.Best, t, d);
        // A wheel the search lowers again keeps its text: it is still a
        // local search from where the first one started.
        best.How = fromGreedy          ? std::string("greedy, then local search")
            : how.rfind("local search", 0) == 0 ? how
                                                : "local search from " + how;
        if (best.How.size() > 80) {
            best.How = "local search";
        }
    }
    // Then the search by weights on the points, from a greedy wheel of its own.
    if (best.Size() > r.Lower && weighted) {
        const double left = r.Seconds > 0
            ? std::max(1.0, r.Seconds - (Now() - started))
            : 0;
        const SearchOutcome w = WeightedCover(p,
            { .FirstSize = best.Size() - 1,
                .MinSize = r.Lower,
                .Steps = static_cast<std::uint64_t>(kWeightedSteps * r.Opt.Effort),
                .Seconds = left },
            rng);
        if (!w.Best.empty() && w.Best.size() < best.Size()) {
            best = ElemsToCode(w.Best, t, d);
            best.How = "greedy, then weighted local search";
        }
    }
}

// A wheel that a search of another kind found (a union of cosets, say) often
// reaches many results twice; the weighted search started from it, one row
// smaller, finds the few rows it can do without while the rest stays put.
void FromWheelSearch(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K;
    const CoverProblem p = HammingProblem(best.T, best.D, k);
    if (!WeightedFits(p, kWeightedFromMax)) {
        if (r.Opt.Verbose) {
            std::printf("  (%d,%d;%d): too many results for the weighted search\n", best.T,
                best.D, k);
        }
        return;
    }
    std::mt19937_64 rng(r.Seed);
    const std::vector<Elem> start = CodeToElems(best);
    const SearchOutcome w = WeightedCover(p,
        { .FirstSize = best.Size() - 1,
            .MinSize = r.Lower,
            .Steps = static_cast<std::uint64_t>(kWeightedSteps * r.Opt.Effort),
            .Seconds = r.Seconds,
            .MaxEntries = kWeightedFromMax },
        rng, &start);
    if (!w.Best.empty() && w.Best.size() < best.Size()) {
        // The text names where it started; a long one loses its last parts
        // ("union of 94 cosets, syndromes 3^6x2^1, weighted search ...").
        std::string how = best.How.rfind("weighted local search from ", 0) == 0
            ? best.How
            : "weighted local search from " + best.How;
        while (how.size() > 80) {
            const std::size_t cut = how.rfind(", ");
            how = cut == std::string::npos ? "weighted local search from a searched wheel"
                                           : how.substr(0, cut);
        }
        best = ElemsToCode(w.Best, best.T, best.D);
        best.How = how;
    }
}

void LiftSearchRun(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K;
    int dropTernary = 0, dropBinary = 0;
    LiftDimensions(r.Opt.SearchArgument, dropTernary, dropBinary);
    // Drawn from the seed itself, not from one mixed with the cell (the
    // table gives this search no salt): the subgroups tried depend only on
    // the seed and the wheel's rows.
    std::mt19937_64 rng(r.Seed);
    const LiftOutcome o = LiftSearch(best, k, dropTernary, dropBinary,
        static_cast<std::uint64_t>(kLiftSteps * r.Opt.Effort), kLiftTries, r.Seconds, rng);
    if (r.Opt.Verbose) {
        std::printf("  (%d,%d;%d): %d subgroups tried%s\n", best.T, best.D, k, o.Tries,
            o.Wheel.Rows.empty() ? ", no smaller wheel" : "");
    }
    if (!o.Wheel.Rows.empty() && o.Wheel.Size() < best.Size()) {
        Code c = o.Wheel;
        c.How = "union of " + std::to_string(o.Cosets) + " cosets, syndromes 3^"
            + std::to_string(o.A) + "x2^" + std::to_string(o.B)
            + ", weighted search from the last wheel's cosets";
        best = std::move(c);
    }
}

void NestedSearch(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K, t = best.T, d = best.D;
    const double seconds = r.Seconds;
    const double started = Now();
    const std::size_t lower = r.Lower;
    // The syndrome spaces: a digit for each kind of coordinate present, some
    // coordinates left free, small enough for the table of sums; the smallest
    // first.
    std::vector<std::array<int, 2>> shapes;
    for (int a = t > 0 ? 1 : 0; a <= t; ++a) {
        for (int b = d > 0 ? 1 : 0; b <= d; ++b) {
            const std::uint64_t q = SpaceSize(a, b);
            if (a + b == t + d || q < 9 || q > kNestedMax) {
                continue;
            }
            if (!ShapeAllowed(r.Opt, a, b)) {
                continue;
            }
            shapes.push_back({ a, b });
        }
    }
    std::stable_sort(shapes.begin(), shapes.end(), [](const auto& x, const auto& y) {
        return SpaceSize(x[0], x[1]) < SpaceSize(y[0], y[1]);
    });
    const auto changes = static_cast<std::uint64_t>(std::max(1.0, kNestedChanges * r.Opt.Effort));
    const int tries = static_cast<int>(std::max(1.0, kNestedTries * r.Opt.Effort));
    for (std::size_t si = 0; si < shapes.size(); ++si) {
        const int a = shapes[si][0], b = shapes[si][1];
        const std::uint64_t mult = SpaceSize(t - a, d - b);
        const double shapeStart = Now();
        const double share = EqualShare(seconds, shapeStart - started, shapes.size() - si);
        if (seconds > 0 && share <= 0) {
            return;
        }
        // Every try draws from a stream of its own, so a hit in try k comes
        // again on any machine that gets to try k.
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (seconds > 0 && Now() - shapeStart > share) {
                break;
            }
            if (best.Size() <= mult) {
                break;
            }
            const std::size_t target = (best.Size() - 1) / mult;
            if (target * mult < lower) {
                break;
            }
            std::mt19937_64 rng(Mix(r.Seed, a, b, attempt, 17));
            const MatrixCover m = NestedMatrix({ t, d, a, b, k, target },
                { .Changes = changes,
                    .InnerSteps = kNestedInner,
                    .Seconds = seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0,
                    .Heat = k == 1 ? 1.0 : 2.0 },
                rng);
            if (r.Opt.Verbose) {
                std::printf("  %s: %zu cosets of 3^%dx2^%d, try %d: %zu syndromes left\n",
                    CellText(t, d, k).c_str(), target, a, b, attempt + 1, m.Left);
                std::fflush(stdout);
            }
            if (m.Syndromes.empty()) {
                continue;
            }
            KeepUnion(r, a, b, m.Syndromes, m.TernaryColumns, m.BinaryColumns,
                "columns annealed around a tabu search over cosets");
        }
    }
}

void OrbitSearch(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K, t = best.T, d = best.D;
    // The text after "orbits:" (empty: every group).
    const std::string& text = r.Opt.SearchArgument;
    const double seconds = r.Seconds;
    // The groups named exactly, or else those whose names contain the text.
    std::vector<SymmetryGroup> groups, named;
    for (SymmetryGroup& g : CandidateGroups(t, d)) {
        if (g.Name == text) {
            named.push_back(g);
        }
        if (g.Name.find(text) != std::string::npos) {
            groups.push_back(std::move(g));
        }
    }
    if (!named.empty()) {
        groups = std::move(named);
    }
    std::mt19937_64 rng(r.Seed);
    const double started = Now();
    const std::uint64_t moves = static_cast<std::uint64_t>(kBaseMoves * r.Opt.Effort);
    // Without a time cap every group is searched once. With one, the groups
    // are searched again in turn from new starts while time is left, so that
    // a long run on one cell uses all of it; a group with too many orbits is
    // not tried again.
    std::vector<char> open(groups.size(), 1);
    std::vector<std::uint64_t> nearest(groups.size(), UINT64_MAX);
    while (best.Size() > r.Lower) {
        std::size_t waiting = static_cast<std::size_t>(std::count(open.begin(), open.end(), 1));
        if (waiting == 0) {
            return;
        }
        for (std::size_t gi = 0; gi < groups.size() && best.Size() > r.Lower; ++gi) {
            if (!open[gi]) {
                continue;
            }
            // Each group gets an equal part of the time that is left, but at
            // least half a second: with many groups, the first ones get their
            // turn rather than none.
            const double remaining = seconds - (Now() - started);
            if (seconds > 0 && remaining <= 0) {
                return;
            }
            const double share = seconds > 0
                ? std::max(std::min(remaining, 0.5), remaining / static_cast<double>(waiting--))
                : 0;
            const OrbitOutcome o
                = SearchOrbits(t, d, k, groups[gi], best.Size() - 1, moves, share, rng);
            open[gi] = !o.TooLarge;
            const std::uint64_t before = nearest[gi];
            nearest[gi] = std::min(nearest[gi], o.Left);
            if (r.Opt.Verbose && r.Focused && o.Left < before) {
                // A focused run tells how near each group came (again only
                // when a later try comes nearer).
                std::printf("  %s: %s: %zu orbits, %llu results left unreached at %zu rows%s\n",
                    CellText(t, d, k).c_str(), groups[gi].Name.c_str(), o.Classes,
                    static_cast<unsigned long long>(o.Left), best.Size() - 1,
                    o.TooLarge ? " (too many orbits, not searched)" : "");
                std::fflush(stdout);
            }
            if (o.Words.empty() || o.Words.size() >= best.Size()) {
                continue;
            }
            Code c = ElemsToCode(o.Words, t, d);
            const rav::WheelCoverage cover = rav::MeasureWheel(c.T, c.D, c.Rows);
            if (!cover.Ok || cover.Misses > k) {
                std::fprintf(stderr, "%s: a union of orbits misses %d, not taken\n",
                    CellText(t, d, k).c_str(), cover.Misses);
                continue;
            }
            c.How = "union of " + std::to_string(o.Orbits) + " orbits (" + groups[gi].Name
                + "), local search";
            if (r.Opt.Verbose) {
                std::printf("  %s: %zu rows from %zu orbits (%s)\n", CellText(t, d, k).c_str(),
                    c.Size(), o.Orbits, groups[gi].Name.c_str());
                std::fflush(stdout);
            }
            best = std::move(c);
            // The next tries aim lower: how near they come starts afresh.
            std::fill(nearest.begin(), nearest.end(), UINT64_MAX);
        }
        if (seconds <= 0) {
            return;
        }
    }
}

// A syndrome space 3^A x 2^B for the searches over cosets.
struct Shape {
    int A, B;
    std::uint64_t Points;
    std::uint64_t Sphere; // the fewest cosets that can reach every syndrome
};

// The syndrome spaces of at most `maxPoints` points worth trying for the cell.
std::vector<Shape> SyndromeShapes(const SearchRun& r, std::uint64_t maxPoints)
{
    const Code& best = r.Best;
    const int k = r.K, t = best.T, d = best.D;
    const std::size_t lower = r.Lower;
    // The number of error patterns of weight at most k: no syndrome reaches
    // more points than this, so a shape needs at least points / volume cosets.
    std::uint64_t volume = 0;
    for (int i = 0; i <= k && i <= t; ++i) {
        for (int j = 0; i + j <= k && j <= d; ++j) {
            volume += Binomial(t, i) * (std::uint64_t(1) << i) * Binomial(d, j);
        }
    }
    // At least one syndrome digit
    // for each kind of coordinate present, some coordinates left free, and a
    // number of cosets below the best wheel's size that the sphere bound
    // does not rule out.
    std::vector<Shape> shapes;
    for (int a = t > 0 ? 1 : 0; a <= t; ++a) {
        for (int b = d > 0 ? 1 : 0; b <= d; ++b) {
            if (a + b == t + d) {
                continue;
            }
            if (!ShapeAllowed(r.Opt, a, b)) {
                continue;
            }
            const std::uint64_t q = SpaceSize(a, b);
            const std::uint64_t mult = SpaceSize(t - a, d - b);
            if (q < 9 || q > maxPoints || best.Size() <= mult) {
                continue;
            }
            const std::uint64_t target = (best.Size() - 1) / mult;
            const std::uint64_t sphere = (q + volume - 1) / volume;
            if (target < sphere || target * mult < lower) {
                continue;
            }
            shapes.push_back({ a, b, q, sphere });
        }
    }
    // Small syndrome spaces first: they are searched in a moment, so many
    // matrices can be tried there.
    std::sort(shapes.begin(), shapes.end(),
        [](const Shape& x, const Shape& y) { return x.Points < y.Points; });
    return shapes;
}

// Every try draws from a stream of its own (by shape and number), so that
// what one try finds does not depend on how far the time cap let the tries
// before it go: a hit in try k comes again on any machine that gets to try k.
std::mt19937_64 TryStream(const SearchRun& r, const Shape& s, int attempt, int phase)
{
    return std::mt19937_64(Mix(r.Seed, s.A, s.B, attempt, phase));
}

// Runs `search(shape, shapeStart, share, mult)` for each shape in turn, each
// with an equal part of the time that is left; stops when a capped run's time
// is gone.
template <class Search>
void ForEachShape(const SearchRun& r, const std::vector<Shape>& shapes, Search search)
{
    const double started = Now();
    for (std::size_t si = 0; si < shapes.size(); ++si) {
        const Shape& s = shapes[si];
        const double shapeStart = Now();
        const double share = EqualShare(r.Seconds, shapeStart - started, shapes.size() - si);
        if (r.Seconds > 0 && share <= 0) {
            return;
        }
        search(s, shapeStart, share, SpaceSize(r.Best.T - s.A, r.Best.D - s.B));
    }
}

// Unions of cosets of a parity-check matrix, in every syndrome space worth
// trying: the matrix and the cosets annealed together (small spaces), the
// same as a tabu search (level 1), then local searches over the cosets of
// random matrices.
void SyndromeSearch(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K, t = best.T, d = best.D;
    const double seconds = r.Seconds;
    const std::size_t lower = r.Lower;
    const CellBounds* bounds = r.Bounds;
    ForEachShape(r, SyndromeShapes(r, kSyndromeMax),
        [&](const Shape& s, double shapeStart, double share, std::uint64_t mult) {
        // A small space needs few moves to settle, and its matrix matters more
        // than a long search: many short tries there, a few long ones in a
        // large space.
        const std::uint64_t longest = static_cast<std::uint64_t>(kBaseMoves * r.Opt.Effort);
        const std::uint64_t moves
            = std::clamp<std::uint64_t>(s.Points * 40 * static_cast<std::uint64_t>(std::max(1.0, r.Opt.Effort)),
                std::min<std::uint64_t>(4000, longest), longest);
        const int attempts = static_cast<int>(std::clamp<std::uint64_t>(longest * 40 / moves, 2, 2000));
        // In a small syndrome space the matrix and the cosets are searched
        // together for the first half of the shape's time (where the tabu
        // search runs, the annealing has the first quarter, the tabu search
        // the second).
        const bool tabu = k == 1 && s.Points <= kTabuMax;
        const double annealEnd = tabu ? share / 4 : share / 2;
        for (int attempt = 0; s.Points <= kMatrixMax && attempt < attempts; ++attempt) {
            if ((seconds > 0 && Now() - shapeStart > annealEnd) || best.Size() <= mult) {
                break;
            }
            std::size_t target = (best.Size() - 1) / mult;
            if (target * mult < lower) {
                break;
            }
            // Every other pair of tries aims straight at the best known size (below it
            // where that size only follows from the construction rules), so
            // that a long search need not come down one coset at a time.
            if (bounds && attempt / 2 % 2 == 1) {
                const std::size_t upper = static_cast<std::size_t>(bounds->Upper);
                const std::size_t aim = bounds->Kind == "derived" ? (upper - 1) / mult : upper / mult;
                if (aim < target && aim >= s.Sphere && aim * mult >= lower) {
                    target = aim;
                }
            }
            const std::uint64_t matrixMoves
                = static_cast<std::uint64_t>(kMatrixMoves * std::max(1.0, r.Opt.Effort));
            // Level 1 anneals at the base temperature; at levels 2 and 3 the
            // tries alternate between a warm and a hot start.
            const double heat = k == 1 ? 1.0 : (attempt % 2 == 0 ? 3.0 : 10.0);
            std::mt19937_64 rng = TryStream(r, s, attempt, 1);
            const MatrixCover m = SearchMatrix({ t, d, s.A, s.B, k, target },
                { .Moves = matrixMoves,
                    .Seconds
                    = seconds > 0 ? std::max(0.05, annealEnd - (Now() - shapeStart)) : 0,
                    .Heat = heat },
                rng);
            if (m.Syndromes.empty()) {
                continue;
            }
            if (KeepUnion(r, s.A, s.B, m.Syndromes, m.TernaryColumns, m.BinaryColumns,
                    "matrix and cosets searched together")
                && r.Opt.Verbose) {
                std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d, matrix searched\n",
                    CellText(t, d, k).c_str(), best.Size(), m.Syndromes.size(), s.A, s.B);
                std::fflush(stdout);
            }
        }
        // At level 1 the first tries are repeated as tabu searches, which
        // weigh every move that reaches a chosen unreached syndrome: slower
        // per step, but they settle where the annealing stops a few short.
        for (int attempt = 0; tabu && attempt < kTabuTries; ++attempt) {
            if ((seconds > 0 && Now() - shapeStart > share / 2) || best.Size() <= mult) {
                break;
            }
            const std::size_t target = (best.Size() - 1) / mult;
            if (target < s.Sphere || target * mult < lower) {
                break;
            }
            std::mt19937_64 rng = TryStream(r, s, attempt, 3);
            const MatrixCover m = TabuMatrix({ t, d, s.A, s.B, 1, target },
                { .Steps = static_cast<std::uint64_t>(kTabuSteps * std::max(1.0, r.Opt.Effort)),
                    .Seconds
                    = seconds > 0 ? std::max(0.05, share / 2 - (Now() - shapeStart)) : 0,
                    .Tenure = 5 + 5 * (attempt % 2) },
                rng);
            if (m.Syndromes.empty()) {
                continue;
            }
            if (KeepUnion(r, s.A, s.B, m.Syndromes, m.TernaryColumns, m.BinaryColumns,
                    "tabu search over cosets and columns")
                && r.Opt.Verbose) {
                std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d, tabu search (try %d)\n",
                    CellText(t, d, k).c_str(), best.Size(), m.Syndromes.size(), s.A, s.B,
                    attempt + 1);
                std::fflush(stdout);
            }
        }
        for (int attempt = 0; attempt < attempts; ++attempt) {
            if (seconds > 0 && Now() - shapeStart > share) {
                break;
            }
            if (best.Size() <= mult) {
                break;
            }
            const std::size_t target = (best.Size() - 1) / mult;
            std::mt19937_64 rng = TryStream(r, s, attempt, 2);
            std::vector<Elem> tc, bc;
            RandomColumns(s.A, s.B, t, d, rng, tc, bc);
            const CoverProblem p = SyndromeProblem(s.A, s.B, k, tc, bc);
            const std::size_t sphere = (s.Points + p.Offsets.size() - 1) / p.Offsets.size();
            if (target < sphere) {
                continue; // these columns reach too few syndromes
            }
            std::vector<Elem> start = GreedyCover(p, rng);
            SearchLimits limits;
            limits.MovesPerSize = moves;
            limits.MinSize = std::max<std::size_t>(sphere, (lower + mult - 1) / mult);
            limits.Temperature = LevelTemperature(k);
            limits.Seconds = seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0;
            const SearchOutcome out = LowerCover(p, start, target, limits, rng);
            if (!out.Best.empty() && out.Best.size() * mult < best.Size()
                && KeepUnion(r, s.A, s.B, out.Best, tc, bc, "local search") && r.Opt.Verbose) {
                std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d (try %d)\n",
                    CellText(t, d, k).c_str(), best.Size(), out.Best.size(), s.A, s.B,
                    attempt + 1);
                std::fflush(stdout);
            }
        }
        });
}

// One matrix of every kind (by the weight distribution of its code) that
// turns up, each with a short weighted search over its cosets, then long
// searches for the kinds that came lowest, for the whole of each shape's
// time. Given "kinds:COLUMNS", the one matrix with these columns after the
// unit ones instead.
void KindsSearch(SearchRun& r)
{
    Code& best = r.Best;
    const int k = r.K, t = best.T, d = best.D;
    const double seconds = r.Seconds;
    const std::size_t lower = r.Lower;
    const std::string& columns = r.Opt.SearchArgument;
    // The largest syndrome space the search over kinds takes on; one given
    // matrix is searched in any space the other searches take on.
    const std::uint64_t kindsMax = columns.empty() ? kKindsMax : kSyndromeMax;
    ForEachShape(r, SyndromeShapes(r, kindsMax),
        [&](const Shape& s, double shapeStart, double share, std::uint64_t mult) {
        if (best.Size() > mult) {
            const std::size_t floor
                = std::max<std::size_t>(s.Sphere, static_cast<std::size_t>((lower + mult - 1) / mult));
            const double effort = std::max(1.0, r.Opt.Effort);
            std::mt19937_64 rng = TryStream(r, s, 0, 4);
            MatrixCover m;
            std::vector<Elem> tc, bc;
            if (!columns.empty()) {
                // The given matrix only: long weighted searches over its
                // cosets from new starts for the whole time (two without a cap).
                if (!GivenColumns(columns, s.A, s.B, t, d, tc, bc)) {
                    if (r.Opt.Verbose) {
                        std::fprintf(stderr, "%s: the columns given do not fit 3^%dx2^%d\n",
                            CellText(t, d, k).c_str(), s.A, s.B);
                    }
                    return;
                }
                if (!WeightedFits(SyndromeProblem(s.A, s.B, k, tc, bc))) {
                    if (r.Opt.Verbose) {
                        std::fprintf(stderr,
                            "%s: 3^%dx2^%d is too large for the weighted search over the "
                            "cosets of the columns given\n",
                            CellText(t, d, k).c_str(), s.A, s.B);
                    }
                    return;
                }
                MatrixCover given;
                given.TernaryColumns = std::move(tc);
                given.BinaryColumns = std::move(bc);
                m = LongCosetSearches({ t, d, s.A, s.B, k, floor }, { given },
                    { .Steps = static_cast<std::uint64_t>(
                          static_cast<double>(s.Points) * 3000 * effort),
                        .Rounds = 2,
                        .Seconds
                        = seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0 },
                    rng);
            } else {
                m = WeightedMatrices({ t, d, s.A, s.B, k, floor },
                    { .Steps = static_cast<std::uint64_t>(
                          static_cast<double>(s.Points) * 100 * effort),
                        .Kinds = seconds > 0 ? kKinds : kKinds / 10,
                        .Keep = seconds > 0 ? std::size_t(4) : std::size_t(2),
                        .LongSteps = static_cast<std::uint64_t>(
                            static_cast<double>(s.Points) * 3000 * effort),
                        .Rounds = 1,
                        .Seconds
                        = seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0 },
                    rng);
            }
            if (!m.Syndromes.empty()
                && KeepUnion(r, s.A, s.B, m.Syndromes, m.TernaryColumns, m.BinaryColumns,
                    columns.empty() ? "weighted search over matrices of every kind"
                                    : "weighted search over a given matrix")
                && r.Opt.Verbose) {
                std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d, %s\n",
                    CellText(t, d, k).c_str(), best.Size(), m.Syndromes.size(), s.A, s.B,
                    columns.empty() ? "matrices by kind" : "given matrix");
                std::fflush(stdout);
            }
        }
        });
}

bool AnyCell(int, int)
{
    return true;
}

bool SmallSpace(int t, int d)
{
    return SpaceSize(t, d) <= kDirectMax;
}

bool LargeSpace(int t, int d)
{
    return SpaceSize(t, d) >= kSyndromeMin;
}

bool AnyText(const std::string&)
{
    return true;
}

bool LiftText(const std::string& text)
{
    int a = 0, b = 0;
    return LiftDimensions(text, a, b);
}

} // namespace

const std::vector<NamedSearch>& SearchTable()
{
    // Name, summary, in the passes, the cells, the argument, seed salt,
    // least seconds, the search.
    static const std::vector<NamedSearch> table{
        { "syndromes", "unions of cosets of parity-check matrices (3^T 2^D >= 2,000)", true,
            LargeSpace, nullptr, 7, 0.01, SyndromeSearch },
        { "orbits",
            "unions of orbits of symmetry groups; orbits:TEXT only under the groups whose "
            "description contains TEXT",
            true, AnyCell, AnyText, 11, 1.0, OrbitSearch },
        { "direct", "tabu and weighted local search in the wheel's own space (3^T 2^D <= 600,000)",
            true, SmallSpace, nullptr, 0, 1.0, DirectSearch },
        { "kinds",
            "weighted search over parity-check matrices of every kind; kinds:C,C,.../C,... over "
            "the cosets of the one matrix with these columns after the unit ones",
            false, AnyCell, AnyText, 7, 0.0, KindsSearch },
        { "from-wheel", "weighted search started from the cell's wheel, one row smaller", false,
            AnyCell, nullptr, 13, 0.0, FromWheelSearch },
        { "lift",
            "lift:a,b searches the cosets of a subgroup of the wheel's own translations, a "
            "ternary and b binary dimensions given up",
            false, AnyCell, LiftText, -1, 0.0, LiftSearchRun },
        { "nested", "anneals the matrix's columns around a tabu search over the cosets", false,
            AnyCell, nullptr, 17, 0.0, NestedSearch },
    };
    return table;
}

const NamedSearch* FindSearch(const std::string& name)
{
    for (const NamedSearch& s : SearchTable()) {
        if (name == s.Name) {
            return &s;
        }
    }
    return nullptr;
}

bool ParseSearch(const std::string& choice, Options& o)
{
    const std::size_t colon = choice.find(':');
    const std::string name = choice.substr(0, colon);
    const std::string argument
        = colon == std::string::npos ? std::string() : choice.substr(colon + 1);
    const NamedSearch* s = FindSearch(name);
    if (s == nullptr || (s->Accepts ? !s->Accepts(argument) : !argument.empty())) {
        return false;
    }
    o.SearchName = name;
    o.SearchArgument = argument;
    return true;
}

void Library::Improve(Code& best, int k, const CellBounds* bounds)
{
    const int t = best.T, d = best.D;
    const std::size_t lower = bounds ? static_cast<std::size_t>(bounds->Lower) : 1;
    if (best.Size() <= lower || best.Size() <= 1) {
        return;
    }
    // The one search asked for, or every search of the passes that applies;
    // each gets an equal part of the time that is left.
    const bool focused = !options_.SearchName.empty();
    std::vector<const NamedSearch*> chosen;
    for (const NamedSearch& s : SearchTable()) {
        if ((focused ? options_.SearchName == s.Name : s.InPasses) && s.Applies(t, d)) {
            chosen.push_back(&s);
        }
    }
    const double started = Now();
    for (std::size_t i = 0; i < chosen.size() && best.Size() > lower; ++i) {
        const NamedSearch& s = *chosen[i];
        const double share = EqualShare(options_.Seconds, Now() - started, chosen.size() - i);
        SearchRun run{ options_, best, k, bounds, lower,
            s.Salt < 0 ? options_.Seed : Mix(options_.Seed, t, d, k, s.Salt),
            options_.Seconds > 0 ? std::max(s.MinSeconds, share) : 0, focused };
        s.Run(run);
    }
}

bool Library::WriteCell(const Code& c, int k)
{
    const rav::WheelCoverage cover = rav::MeasureWheel(c.T, c.D, c.Rows);
    if (!cover.Ok || cover.Misses > k) {
        std::fprintf(stderr, "NOT WRITTEN %s: %s (misses %d)\n", CellText(c.T, c.D, k).c_str(),
            qPrintable(cover.Error), cover.Misses);
        return false;
    }
    const QString folder = QDir(options_.WheelsFolder).absolutePath() + QLatin1Char('/');
    const QString name = LibraryFileName(c.T, c.D, k, c.Size());
    try {
        rav::EnsureFolder(folder);
        rav::WriteFileAtomic(folder + name, LibraryFileBytes(c));
    } catch (const rav::RunError& e) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(name), qPrintable(e.Text()));
        return false;
    }
    const int i = Index(c.T, c.D, k);
    if (!shippedFile_[i].isEmpty() && shippedFile_[i] != name) {
        QFile::remove(folder + shippedFile_[i]);
    }
    shipped_[i] = c;
    shippedFile_[i] = name;
    return true;
}

void Library::SaveProvenance() const
{
    if (options_.ProvenanceFile.isEmpty()) {
        return;
    }
    QByteArray out = "# How each shipped wheel was made: T, D, level, rows, method.\n";
    for (int t = 0; t <= kPairs; ++t) {
        for (int d = 0; t + d <= kPairs; ++d) {
            for (int k = 1; k <= kLevels; ++k) {
                const Code& c = shipped_[Index(t, d, k)];
                if (c.Rows.empty()) {
                    continue;
                }
                out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                           .arg(t)
                           .arg(d)
                           .arg(k)
                           .arg(c.Size())
                           .arg(QString::fromStdString(c.How))
                           .toUtf8();
            }
        }
    }
    try {
        rav::WriteFileAtomic(options_.ProvenanceFile, out);
    } catch (const rav::RunError& e) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(options_.ProvenanceFile),
            qPrintable(e.Text()));
    }
}

int VerifyFolder(const QString& folder, int& count, bool verbose)
{
    const QString dir = QDir(folder).absolutePath() + QLatin1Char('/');
    int failures = 0;
    count = 0;
    std::set<std::array<int, 3>> seen;
    for (const QString& name : rav::ListFolder(dir, QStringLiteral(".txt"))) {
        ++count;
        const rav::WheelFileCheck check = rav::CheckWheelFile(dir + name);
        bool ok = check.Ok;
        QString why = check.Error;
        if (ok && check.Wheel.OutOf != kPairs) {
            ok = false;
            why = QStringLiteral("the library names every wheel \"out of 15\"");
        }
        if (ok) {
            const std::array<int, 3> cell{ check.Wheel.Triples, check.Wheel.Doubles,
                check.Wheel.OutOf - check.Wheel.Hits };
            if (!seen.insert(cell).second) {
                ok = false;
                why = QStringLiteral("a second wheel for the same triples, doubles and level");
            }
        }
        if (!ok) {
            ++failures;
        }
        if (verbose || !ok) {
            std::printf("%s %s %s\n", ok ? "ok  " : "FAIL", qPrintable(name),
                ok ? qPrintable(QStringLiteral("(at most %1 misses)").arg(check.Coverage.Misses))
                   : qPrintable(why));
        }
    }
    return failures;
}

QByteArray ReportNarrative(const QByteArray& page)
{
    const qsizetype at = page.indexOf("\n## Summary\n");
    return at < 0 ? QByteArray() : page.left(at + 1);
}

QByteArray ReportMarkdown(const QString& wheelsFolder, const QString& provenanceFile,
    const BoundsTable& bounds, const QByteArray& narrative, QString& error)
{
    const auto notes = ReadProvenance(provenanceFile);
    const QString dir = QDir(wheelsFolder).absolutePath() + QLatin1Char('/');
    std::map<std::array<int, 3>, int> sizes;
    for (const QString& name : rav::ListFolder(dir, QStringLiteral(".txt"))) {
        rav::tWheel w;
        if (rav::ParseWheelFileName(name, w)) {
            sizes[{ w.Triples, w.Doubles, w.OutOf - w.Hits }] = w.Combinations;
        }
    }
    QByteArray out;
    double logSum = 0;
    int cells = 0;
    QStringList shortfalls;
    QByteArray tables;
    for (int k = 1; k <= kLevels; ++k) {
        tables += QStringLiteral("\n## Level %1: \"n-%1 of n\" (at most %1 %2)\n\n")
                      .arg(k)
                      .arg(k == 1 ? QStringLiteral("miss") : QStringLiteral("misses"))
                      .toUtf8();
        tables
            += "| T | D | results | rows | best known | lower bound | rows / lower | made by |\n";
        tables += "|---|---|---|---|---|---|---|---|\n";
        for (int t = 0; t <= kPairs; ++t) {
            for (int d = 0; t + d <= kPairs; ++d) {
                const auto it = sizes.find({ t, d, k });
                const CellBounds* b = bounds.Find(t, d, k);
                if (b == nullptr) {
                    error = QStringLiteral("no bounds for T=%1 D=%2 k=%3").arg(t).arg(d).arg(k);
                    return {};
                }
                const int ours = it == sizes.end() ? 0 : it->second;
                const auto note = notes.find(ProvenanceKey(t, d, k));
                const std::string how
                    = note != notes.end() && note->second.first == std::size_t(ours)
                    ? note->second.second
                    : std::string("-");
                QString ratio = QStringLiteral("-");
                if (ours > 0) {
                    const double r = double(ours) / b->Lower;
                    ratio = QString::number(r, 'f', 3);
                    logSum += std::log(r);
                    ++cells;
                }
                QString upper = QString::number(b->Upper);
                if (b->Kind == "derived") {
                    upper += QStringLiteral(" (derived)");
                }
                tables += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                              .arg(t)
                              .arg(d)
                              .arg(SpaceSize(t, d))
                              .arg(ours > 0 ? QString::number(ours) : QStringLiteral("missing"))
                              .arg(upper)
                              .arg(b->Lower)
                              .arg(ratio)
                              .arg(QString::fromStdString(how))
                              .toUtf8();
                // The targets of the library.
                const std::uint64_t points = SpaceSize(t, d);
                QString miss;
                if (ours == 0) {
                    miss = QStringLiteral("missing");
                } else if (b->Kind == "exact" || b->Kind == "construction") {
                    if (ours > b->Upper) {
                        miss = QStringLiteral("%1 rows against %2 (%3 %)")
                                   .arg(ours)
                                   .arg(b->Upper)
                                   .arg(100.0 * (ours - b->Upper) / b->Upper, 0, 'f', 1);
                    }
                } else if (b->Kind == "record") {
                    // Up to the size of 8 triples' space 5 %, beyond it 15 %.
                    const double allowed = points <= 6561 ? 1.05 : 1.15;
                    if (ours > b->Upper * allowed) {
                        miss = QStringLiteral("%1 rows against %2 (%3 %, allowed %4 %)")
                                   .arg(ours)
                                   .arg(b->Upper)
                                   .arg(100.0 * (ours - b->Upper) / b->Upper, 0, 'f', 1)
                                   .arg(std::lround((allowed - 1) * 100));
                    }
                } else if (t > 0 && d > 0 && points > 1000) {
                    if (ours >= b->Upper) {
                        miss = QStringLiteral("%1 rows, derived bound %2 not beaten")
                                   .arg(ours)
                                   .arg(b->Upper)
                            + LeversText(sizes, bounds, t, d, k, b->Upper);
                    }
                } else if (ours > b->Upper) {
                    miss = QStringLiteral("%1 rows against %2").arg(ours).arg(b->Upper);
                }
                if (!miss.isEmpty()) {
                    shortfalls << QStringLiteral("- (%1,%2;%3): %4").arg(t).arg(d).arg(k).arg(miss);
                }
            }
        }
    }
    out += narrative;
    out += "## Summary\n\n";
    out += QStringLiteral("Cells: %1. Geometric mean of rows / lower bound: %2.\n")
               .arg(cells)
               .arg(cells ? std::exp(logSum / cells) : 0.0, 0, 'f', 4)
               .toUtf8();
    out += "\nCells short of their target (construction and exactly known cells matched; "
           "search records within 5 % up to 6,561 results, 15 % beyond; mixed cells of "
           "more than 1,000 results below the derived bound). A mixed cell's line names the "
           "two smaller wheels that would beat the bound through a direct sum or a fold "
           "while losing the smallest share of their rows:\n\n";
    out += shortfalls.isEmpty()
        ? QByteArray("- none\n")
        : (shortfalls.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    out += tables;
    return out;
}

} // namespace wg
