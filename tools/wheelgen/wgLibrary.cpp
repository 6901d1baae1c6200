#include "wgLibrary.h"

#include "wgLift.h"
#include "wgNested.h"
#include "wgOrbits.h"
#include "wgSearch.h"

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
// The weighted search over matrices of every kind (--kinds): syndrome spaces
// up to this many points (a matrix given with --columns is searched in any
// space whose table of balls the weighted search can hold), and at most this
// many kinds of matrix for a shape (a tenth as many in a run without a time
// cap, where two kinds get a long search).
constexpr std::uint64_t kKindsMax = 6561;
constexpr std::size_t kKinds = 300;
// Moves per size of a search at effort 1.
constexpr std::uint64_t kBaseMoves = 60000;
// Steps of the weighted search at effort 1.
constexpr std::uint64_t kWeightedSteps = 2000000;
// The weighted search started from a wheel (--from-wheel) may hold a table of
// balls of this many entries (1 GB).
constexpr std::uint64_t kWeightedFromMax = std::uint64_t(1) << 28;
// Steps of the weighted search for one subgroup of a wheel's translations
// (--lift), times the effort, and how many subgroups at most.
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
        : QStringLiteral("; beaten if ") + best.join(" or ");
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

void Library::Improve(Code& best, int k, const CellBounds* bounds)
{
    const int t = best.T, d = best.D;
    const std::uint64_t points = SpaceSize(t, d);
    const std::size_t lower = bounds ? static_cast<std::size_t>(bounds->Lower) : 1;
    if (best.Size() <= lower || best.Size() <= 1) {
        return;
    }
    const double started = Now();
    if (options_.Kinds) {
        TrySyndromes(best, k, bounds, Mix(options_.Seed, t, d, k, 7), options_.Seconds);
        return;
    }
    if (options_.FromWheel) {
        TryFromWheel(best, k, lower, Mix(options_.Seed, t, d, k, 13), options_.Seconds);
        return;
    }
    if (options_.LiftTernary > 0 || options_.LiftBinary > 0) {
        TryLift(best, k);
        return;
    }
    if (options_.Nested) {
        TryNested(best, k, bounds, Mix(options_.Seed, t, d, k, 17), options_.Seconds);
        return;
    }
    const bool orbitsOnly = !options_.Groups.empty();
    const bool direct = points <= kDirectMax && !orbitsOnly;
    const bool syndromes = points >= kSyndromeMin && !orbitsOnly;
    // The searches share the cell's time equally; the search for unions of
    // orbits runs everywhere (it passes over groups with too many orbits).
    const int parts = 1 + int(direct) + int(syndromes);
    if (syndromes) {
        TrySyndromes(best, k, bounds, Mix(options_.Seed, t, d, k, 7), options_.Seconds / parts);
    }
    if (best.Size() > lower) {
        const double left = options_.Seconds - (Now() - started);
        TryOrbits(best, k, bounds, Mix(options_.Seed, t, d, k, 11),
            options_.Seconds > 0 ? std::max(1.0, direct ? left / 2 : left) : 0);
    }
    if (direct && best.Size() > lower) {
        std::mt19937_64 rng(Mix(options_.Seed, t, d, k));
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
        limits.MovesPerSize = static_cast<std::uint64_t>(kBaseMoves * options_.Effort);
        limits.MinSize = lower;
        limits.Temperature = LevelTemperature(k);
        // Half the time left where the weighted search follows, else all of it.
        const bool weighted = WeightedFits(p);
        limits.Seconds = options_.Seconds > 0
            ? std::max(1.0, (options_.Seconds - (Now() - started)) / (weighted ? 2 : 1))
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
        if (best.Size() > lower && weighted) {
            const double left = options_.Seconds > 0
                ? std::max(1.0, options_.Seconds - (Now() - started))
                : 0;
            const SearchOutcome w = WeightedCover(p,
                { .FirstSize = best.Size() - 1,
                    .MinSize = lower,
                    .Steps = static_cast<std::uint64_t>(kWeightedSteps * options_.Effort),
                    .Seconds = left },
                rng);
            if (!w.Best.empty() && w.Best.size() < best.Size()) {
                best = ElemsToCode(w.Best, t, d);
                best.How = "greedy, then weighted local search";
            }
        }
    }
}

// A wheel that a search of another kind found (a union of cosets, say) often
// reaches many results twice; the weighted search started from it, one row
// smaller, finds the few rows it can do without while the rest stays put.
void Library::TryFromWheel(
    Code& best, int k, std::size_t lower, std::uint64_t cellSeed, double seconds)
{
    const CoverProblem p = HammingProblem(best.T, best.D, k);
    if (!WeightedFits(p, kWeightedFromMax)) {
        if (options_.Verbose) {
            std::printf("  (%d,%d;%d): too many results for the weighted search\n", best.T,
                best.D, k);
        }
        return;
    }
    std::mt19937_64 rng(cellSeed);
    const std::vector<Elem> start = CodeToElems(best);
    const SearchOutcome w = WeightedCover(p,
        { .FirstSize = best.Size() - 1,
            .MinSize = lower,
            .Steps = static_cast<std::uint64_t>(kWeightedSteps * options_.Effort),
            .Seconds = seconds,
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

void Library::TryLift(Code& best, int k)
{
    // Drawn from the seed itself, not from one mixed with the cell: the
    // subgroups tried depend only on the seed and the wheel's rows.
    std::mt19937_64 rng(options_.Seed);
    const LiftOutcome o = LiftSearch(best, k, options_.LiftTernary, options_.LiftBinary,
        static_cast<std::uint64_t>(kLiftSteps * options_.Effort), kLiftTries, options_.Seconds, rng);
    if (options_.Verbose) {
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

void Library::TryNested(
    Code& best, int k, const CellBounds* bounds, std::uint64_t cellSeed, double seconds)
{
    const int t = best.T, d = best.D;
    const double started = Now();
    const std::size_t lower = bounds ? static_cast<std::size_t>(bounds->Lower) : 1;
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
            if (!ShapeAllowed(options_, a, b)) {
                continue;
            }
            shapes.push_back({ a, b });
        }
    }
    std::stable_sort(shapes.begin(), shapes.end(), [](const auto& x, const auto& y) {
        return SpaceSize(x[0], x[1]) < SpaceSize(y[0], y[1]);
    });
    const auto changes = static_cast<std::uint64_t>(std::max(1.0, kNestedChanges * options_.Effort));
    const int tries = static_cast<int>(std::max(1.0, kNestedTries * options_.Effort));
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
            std::mt19937_64 rng(Mix(cellSeed, a, b, attempt, 17));
            const MatrixCover m = NestedMatrix(t, d, a, b, k, target, changes, kNestedInner,
                seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0, k == 1 ? 1.0 : 2.0,
                rng);
            if (options_.Verbose) {
                std::printf("  %s: %zu cosets of 3^%dx2^%d, try %d: %zu syndromes left\n",
                    CellText(t, d, k).c_str(), target, a, b, attempt + 1, m.Left);
                std::fflush(stdout);
            }
            if (m.Syndromes.empty()) {
                continue;
            }
            Code c = ExpandSyndromes(
                m.Syndromes, a, b, t, d, m.TernaryColumns, m.BinaryColumns);
            if (c.Size() >= best.Size()) {
                continue; // two cosets were the same
            }
            c.How = "union of " + std::to_string(m.Syndromes.size()) + " cosets, syndromes 3^"
                + std::to_string(a) + "x2^" + std::to_string(b)
                + ", columns annealed around a tabu search over cosets";
            best = std::move(c);
        }
    }
}

void Library::TryOrbits(
    Code& best, int k, const CellBounds* bounds, std::uint64_t cellSeed, double seconds)
{
    const int t = best.T, d = best.D;
    const std::size_t lower = bounds ? static_cast<std::size_t>(bounds->Lower) : 1;
    // The groups named exactly, or else those whose names contain the text.
    std::vector<SymmetryGroup> groups, named;
    for (SymmetryGroup& g : CandidateGroups(t, d)) {
        if (g.Name == options_.Groups) {
            named.push_back(g);
        }
        if (g.Name.find(options_.Groups) != std::string::npos) {
            groups.push_back(std::move(g));
        }
    }
    if (!named.empty()) {
        groups = std::move(named);
    }
    std::mt19937_64 rng(cellSeed);
    const double started = Now();
    const std::uint64_t moves = static_cast<std::uint64_t>(kBaseMoves * options_.Effort);
    // Without a time cap every group is searched once. With one, the groups
    // are searched again in turn from new starts while time is left, so that
    // a long run on one cell uses all of it; a group with too many orbits is
    // not tried again.
    std::vector<char> open(groups.size(), 1);
    std::vector<std::uint64_t> nearest(groups.size(), UINT64_MAX);
    while (best.Size() > lower) {
        std::size_t waiting = static_cast<std::size_t>(std::count(open.begin(), open.end(), 1));
        if (waiting == 0) {
            return;
        }
        for (std::size_t gi = 0; gi < groups.size() && best.Size() > lower; ++gi) {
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
            if (options_.Verbose && !options_.Groups.empty() && o.Left < before) {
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
            if (options_.Verbose) {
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

namespace {

// The columns of --columns for the syndrome space 3^a x 2^b, the unit ones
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

} // namespace

void Library::TrySyndromes(
    Code& best, int k, const CellBounds* bounds, std::uint64_t cellSeed, double seconds)
{
    const int t = best.T, d = best.D;
    const double started = Now();
    const std::size_t lower = bounds ? static_cast<std::size_t>(bounds->Lower) : 1;
    // The largest syndrome space the search over kinds takes on; one given
    // matrix is searched in any space the other searches take on.
    const std::uint64_t kindsMax = options_.Columns.empty() ? kKindsMax : kSyndromeMax;
    // The number of error patterns of weight at most k: no syndrome reaches
    // more points than this, so a shape needs at least points / volume cosets.
    std::uint64_t volume = 0;
    for (int i = 0; i <= k && i <= t; ++i) {
        for (int j = 0; i + j <= k && j <= d; ++j) {
            volume += Binomial(t, i) * (std::uint64_t(1) << i) * Binomial(d, j);
        }
    }
    // The shapes of syndrome space worth trying: at least one syndrome digit
    // for each kind of coordinate present, some coordinates left free, and a
    // number of cosets below the best wheel's size that the sphere bound
    // does not rule out.
    struct Shape {
        int A, B;
        std::uint64_t Points;
        std::uint64_t Sphere; // the fewest cosets that can reach every syndrome
    };
    std::vector<Shape> shapes;
    for (int a = t > 0 ? 1 : 0; a <= t; ++a) {
        for (int b = d > 0 ? 1 : 0; b <= d; ++b) {
            if (a + b == t + d) {
                continue;
            }
            if (!ShapeAllowed(options_, a, b)) {
                continue;
            }
            const std::uint64_t q = SpaceSize(a, b);
            const std::uint64_t mult = SpaceSize(t - a, d - b);
            if (q < 9 || q > kSyndromeMax || best.Size() <= mult
                || (options_.Kinds && q > kindsMax)) {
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
    // Every try draws from a stream of its own (by shape and number), so that
    // what one try finds does not depend on how far the time cap let the
    // tries before it go: a hit in try k comes again on any machine that
    // gets to try k.
    const auto tryStream = [cellSeed](const Shape& s, int attempt, int phase) {
        return std::mt19937_64(Mix(cellSeed, s.A, s.B, attempt, phase));
    };
    for (std::size_t si = 0; si < shapes.size(); ++si) {
        const Shape& s = shapes[si];
        // A small space needs few moves to settle, and its matrix matters more
        // than a long search: many short tries there, a few long ones in a
        // large space.
        const std::uint64_t longest = static_cast<std::uint64_t>(kBaseMoves * options_.Effort);
        const std::uint64_t moves
            = std::clamp<std::uint64_t>(s.Points * 40 * static_cast<std::uint64_t>(std::max(1.0, options_.Effort)),
                std::min<std::uint64_t>(4000, longest), longest);
        const int attempts = static_cast<int>(std::clamp<std::uint64_t>(longest * 40 / moves, 2, 2000));
        const double shapeStart = Now();
        // Each shape gets an equal part of the time that is left.
        const double share = EqualShare(seconds, shapeStart - started, shapes.size() - si);
        if (seconds > 0 && share <= 0) {
            return;
        }
        const std::uint64_t mult = SpaceSize(t - s.A, d - s.B);
        // In a small syndrome space the matrix and the cosets are searched
        // together for the first half of the shape's time (where the tabu
        // search runs, the annealing has the first quarter, the tabu search
        // the second).
        const bool tabu = !options_.Kinds && k == 1 && s.Points <= kTabuMax;
        const double annealEnd = tabu ? share / 4 : share / 2;
        for (int attempt = 0; !options_.Kinds && s.Points <= kMatrixMax && attempt < attempts;
             ++attempt) {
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
                = static_cast<std::uint64_t>(kMatrixMoves * std::max(1.0, options_.Effort));
            // Level 1 anneals at the base temperature; at levels 2 and 3 the
            // tries alternate between a warm and a hot start.
            const double heat = k == 1 ? 1.0 : (attempt % 2 == 0 ? 3.0 : 10.0);
            std::mt19937_64 rng = tryStream(s, attempt, 1);
            const MatrixCover m = SearchMatrix(t, d, s.A, s.B, k, target, matrixMoves,
                seconds > 0 ? std::max(0.05, annealEnd - (Now() - shapeStart)) : 0, heat, rng);
            if (m.Syndromes.empty()) {
                continue;
            }
            Code c = ExpandSyndromes(
                m.Syndromes, s.A, s.B, t, d, m.TernaryColumns, m.BinaryColumns);
            if (c.Size() >= best.Size()) {
                continue; // two chosen cosets were the same
            }
            c.How = "union of " + std::to_string(m.Syndromes.size())
                + " cosets, syndromes 3^" + std::to_string(s.A) + "x2^" + std::to_string(s.B)
                + ", matrix and cosets searched together";
            if (options_.Verbose) {
                std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d, matrix searched\n",
                    CellText(t, d, k).c_str(), c.Size(), m.Syndromes.size(), s.A, s.B);
                std::fflush(stdout);
            }
            best = std::move(c);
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
            std::mt19937_64 rng = tryStream(s, attempt, 3);
            const MatrixCover m = TabuMatrix(t, d, s.A, s.B, target,
                static_cast<std::uint64_t>(kTabuSteps * std::max(1.0, options_.Effort)),
                seconds > 0 ? std::max(0.05, share / 2 - (Now() - shapeStart)) : 0,
                5 + 5 * (attempt % 2), rng);
            if (m.Syndromes.empty()) {
                continue;
            }
            Code c = ExpandSyndromes(
                m.Syndromes, s.A, s.B, t, d, m.TernaryColumns, m.BinaryColumns);
            if (c.Size() >= best.Size()) {
                continue;
            }
            c.How = "union of " + std::to_string(m.Syndromes.size())
                + " cosets, syndromes 3^" + std::to_string(s.A) + "x2^" + std::to_string(s.B)
                + ", tabu search over cosets and columns";
            if (options_.Verbose) {
                std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d, tabu search (try %d)\n",
                    CellText(t, d, k).c_str(), c.Size(), m.Syndromes.size(), s.A, s.B, attempt + 1);
                std::fflush(stdout);
            }
            best = std::move(c);
        }
        // With --kinds, one matrix of every kind (by the weight distribution
        // of its code) that turns up, each with a short weighted search over
        // its cosets, then long searches for the kinds that came lowest, for
        // the whole of the shape's time, and nothing else.
        if (options_.Kinds && s.Points <= kindsMax && best.Size() > mult) {
            const std::size_t floor
                = std::max<std::size_t>(s.Sphere, static_cast<std::size_t>((lower + mult - 1) / mult));
            const double effort = std::max(1.0, options_.Effort);
            std::mt19937_64 rng = tryStream(s, 0, 4);
            MatrixCover m;
            std::vector<Elem> tc, bc;
            if (!options_.Columns.empty()) {
                // The given matrix only: long weighted searches over its
                // cosets from new starts for the whole time (two without a cap).
                if (!GivenColumns(options_.Columns, s.A, s.B, t, d, tc, bc)) {
                    if (options_.Verbose) {
                        std::fprintf(stderr, "%s: the columns given do not fit 3^%dx2^%d\n",
                            CellText(t, d, k).c_str(), s.A, s.B);
                    }
                    continue;
                }
                if (!WeightedFits(SyndromeProblem(s.A, s.B, k, tc, bc))) {
                    if (options_.Verbose) {
                        std::fprintf(stderr,
                            "%s: 3^%dx2^%d is too large for the weighted search over the "
                            "cosets of the columns given\n",
                            CellText(t, d, k).c_str(), s.A, s.B);
                    }
                    continue;
                }
                MatrixCover given;
                given.TernaryColumns = std::move(tc);
                given.BinaryColumns = std::move(bc);
                m = LongCosetSearches(s.A, s.B, k, { given }, floor,
                    static_cast<std::uint64_t>(static_cast<double>(s.Points) * 3000 * effort), 2,
                    seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0, rng);
            } else {
                m = WeightedMatrices(t, d, s.A, s.B, k, floor,
                    static_cast<std::uint64_t>(static_cast<double>(s.Points) * 100 * effort),
                    seconds > 0 ? kKinds : kKinds / 10, seconds > 0 ? 4 : 2,
                    static_cast<std::uint64_t>(static_cast<double>(s.Points) * 3000 * effort), 1,
                    seconds > 0 ? std::max(0.05, share - (Now() - shapeStart)) : 0, rng);
            }
            if (!m.Syndromes.empty()) {
                Code c = ExpandSyndromes(
                    m.Syndromes, s.A, s.B, t, d, m.TernaryColumns, m.BinaryColumns);
                if (c.Size() < best.Size()) {
                    c.How = "union of " + std::to_string(m.Syndromes.size())
                        + " cosets, syndromes 3^" + std::to_string(s.A) + "x2^"
                        + std::to_string(s.B)
                        + (options_.Columns.empty() ? ", weighted search over matrices of every kind"
                                                    : ", weighted search over a given matrix");
                    if (options_.Verbose) {
                        std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d, %s\n",
                            CellText(t, d, k).c_str(), c.Size(), m.Syndromes.size(), s.A, s.B,
                            options_.Columns.empty() ? "matrices by kind" : "given matrix");
                        std::fflush(stdout);
                    }
                    best = std::move(c);
                }
            }
        }
        for (int attempt = 0; !options_.Kinds && attempt < attempts; ++attempt) {
            if (seconds > 0 && Now() - shapeStart > share) {
                break;
            }
            if (best.Size() <= mult) {
                break;
            }
            const std::size_t target = (best.Size() - 1) / mult;
            std::mt19937_64 rng = tryStream(s, attempt, 2);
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
            if (!out.Best.empty() && out.Best.size() * mult < best.Size()) {
                Code c = ExpandSyndromes(out.Best, s.A, s.B, t, d, tc, bc);
                c.How = "union of " + std::to_string(out.Best.size()) + " cosets, syndromes 3^"
                    + std::to_string(s.A) + "x2^" + std::to_string(s.B) + ", local search";
                if (options_.Verbose) {
                    std::printf("  %s: %zu rows from %zu cosets of 3^%dx2^%d (try %d)\n",
                        CellText(t, d, k).c_str(), c.Size(), out.Best.size(), s.A, s.B,
                        attempt + 1);
                    std::fflush(stdout);
                }
                best = std::move(c);
            }
        }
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

QByteArray ReportMarkdown(const QString& wheelsFolder, const QString& provenanceFile,
    const BoundsTable& bounds, QString& error)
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
    out += R"(# The wheel library

Ravolin ships one abbreviated wheel for every number of triples T and doubles D
with T + D <= 15 at each guarantee level k = 1, 2, 3: 408 files in `dist/wheels/`,
copied into the program folder's `wheels/`. Every file is named by the wheel's
triples, doubles, hits 15 - k, "out of" 15 and number of rows; its rows are packed
two digits to a character (triples first: 1, 0, 2 for "1", "X", "2"; then
doubles: 1 for the first marked outcome, 0 for the second) with CR LF after each.

## What a level means

Level k ("n-k of n" on an n-pair coupon): if the result of every pair lies in the
marks, at least one combination of the wheel misses at most k pairs. The singles
play no part, so one wheel serves every coupon with the same numbers of triples
and doubles. A wheel with T triples and D doubles is a covering code of radius k
in the space of the 3^T * 2^D results; the fewer rows, the less the player pays
for the same guarantee. Where one row already keeps the guarantee (T + D <= k),
the file holds that one row.

## How the wheels are made

`tools/wheelgen` builds the cells in order (fewer pairs first, more triples
first, lower levels first) and keeps, for every cell, the smallest of:

- the elementary wheels (one row; all 1 and all 0; the three constant rows);
- the perfect codes: ternary Hamming codes for 4 and 13 triples (level 1), the
  ternary Golay code for 11 triples (level 2), binary Hamming codes for 3, 7 and
  15 doubles (level 1);
- direct sums of two smaller wheels (their levels add up; a whole space is a
  factor of level 0, a single row a free pair), a lower level's wheel, and a
  wheel with one more triple whose triple is folded into a double;
- amalgamated sums: two smaller wheels that share one pair, the rows that
  agree on it joined (about a third of the direct sum's rows, half for a
  shared double); kept only where the exhaustive count shows that the levels
  still add up;
- blockwise sums with the ternary Golay code at level 3: the code split in
  three parts by the value of c . g (mod 3), g its generator word, each part
  joined with its own rows for the other pairs. For 13 triples these are
  {00}, {21, 12} and {11, 22}: a result within 2 of a Golay word is within 3
  of words in the other parts often enough that these 5 rows, 5/3 beside
  each Golay word, do the work of the 3 that a level-1 wheel for two triples
  puts beside every word: 1,215 rows, the best known size (the direct sum
  has 2,187). Beside up to 4 other pairs, a short annealing chooses the
  three sets with as few rows as it can: 972 rows for 12 triples and a
  double (the rules give 1,215), 1,458 for 12 and 2 (2,187), 2,916 for 12
  and 3 (4,374), 4,131 for 13 and 2 (4,374);
- local search at fixed size (cost: the results no row covers; a move takes a
  row one pair away into the ball of an uncovered result, or moves the row that
  alone covers least; a short tabu list), lowering the size while it succeeds,
  both in the wheel's own space (up to 600,000 results) and in the syndrome
  space of a random parity-check matrix (the wheel is then a union of cosets);
- in the wheel's own space, a second local search by weights on the results:
  every result starts at weight 1 and gains 1 for every step it stays
  uncovered; a step takes out the row whose loss weighs least and puts in,
  for a random uncovered result, the row of its ball whose gain weighs most
  (not the row just taken out; ties to the row that moved longest ago). The
  weights pull the rows towards the results that are hard to cover, where the
  search by counts circles among equally good moves. It runs after the first,
  from a greedy wheel of its own, in spaces whose table of balls fits in
  64 million entries;
- in small syndrome spaces (up to 19,683 syndromes), simulated annealing over
  the parity-check matrix and the cosets together: a move changes one column
  or moves one coset, the cost is the number of syndromes no coset reaches.
  At levels 2 and 3, where a few cosets meet many columns, two moves in three
  change a column, half of them by one digit only. This finds the unions of
  cosets that a random matrix almost never allows (3,645 rows for 10 triples
  at level 1, a linear code of 2,187 rows for 14 triples at level 3, 6 cosets
  of 3^8 for 13 triples at level 3). Half of the tries look for one coset fewer than the
  wheel in hand, the other half go straight for the best known size (below it
  where that size only follows from the rules above). At level 1 the first
  eight tries per space (up to 6,561 syndromes) are also run as a tabu
  search: a step picks an unreached syndrome and weighs every coset move and
  every column change that makes a coset reach it, then makes the best one
  not held by the tabu list.
  This found 44 cosets of 3^6 for 11 triples (10,692 rows), where the
  annealing stopped at 4 to 6 syndromes short, 59 cosets of 3^5 x 2^2 for
  10 triples with 2 doubles (14,337 rows) and 103 cosets of 3^5 x 2^3 for 11
  triples with 3 doubles (75,087 rows), both below the bounds that follow
  from the pure records. It too hits only now and then (for 11 triples about
  one run in sixty of a few seconds, for 10 triples with 2 doubles one run
  in eighteen of 30,000 steps);
- unions of whole orbits of a group of symmetries (in every space where the
  group makes at most 40 million pairs of orbits within reach of each other):
  the cyclic shift of the triples or of the doubles, with an index
  multiplier or with the rows of a cyclic code added, the outcomes of every
  triple permuted alike, every double flipped, and their combinations. An
  orbit is reached as soon as one of its results is, so a tabu search chooses
  orbits (a move brings in an orbit that reaches an unreached one and gives up
  the orbit whose loss hurts least) in a problem smaller by the group's order.
  This finds the 704-row wheel for 13 doubles at level 1 (16 orbits of the
  group of order 78 made by the shift, i -> 3i and the flip). Which union a
  group's search ends in depends much on the seed: the 62-row wheel for 9
  triples at level 3 came with one seed in about ten;
- with `--kinds` only (a focused search, not part of the passes over many
  cells), in syndrome spaces up to 6,561 points: random parity-check matrices
  sorted into kinds by the weight distribution of their code; every new kind
  gets a short search by weights over its cosets (the second local search
  above, in the syndrome space), and the four kinds that came lowest get long
  ones in turn. Most random matrices fall into a few common kinds whose unions
  stop where the pure records do; a rare kind can go well below them.
  `--columns` names the matrix instead (its columns after the unit ones) and
  runs only the long searches over its cosets, in any syndrome space up to
  40,000 points whose table of balls the search can hold;
- with `--from-wheel` only: the search by weights started from the cell's
  own wheel, one row smaller, in any space whose table of balls holds at most
  2^28 entries (1 GB). A wheel that a search of another kind found (a union
  of cosets, say) reaches many results more than once, and the weights find
  the few rows it can do without while most of it stays where it was.

Every wheel is checked exhaustively before it is written, and a shipped wheel
is only ever replaced by a strictly smaller one. The search is deterministic for
a given seed and number of moves; the per-cell time cap only stops it early.

## Regenerating

    cmake --build build --target wheelgen
    build/tools/wheelgen/wheelgen --cells 6,0,1 --seed 1 --effort 5 --seconds 60
    build/tools/wheelgen/wheelgen --cells all --effort 5 --seconds 8   # every cell
    build/tools/wheelgen/wheelgen --verify dist/wheels --expect 408    # the CTest check
    build/tools/wheelgen/wheelgen --report docs/wheels.md              # this page

A long run on one cell does best when it is focused on the syndrome spaces
that can hold a small wheel, for instance
`--cells 9,2,1 --shapes 5,2 --effort 50 --seconds 300` (3^5 x 2^2 syndromes);
`--cells 13,0,3 --shapes 8,0 --seed 1 --effort 10 --seconds 540` takes 13
triples at level 3 from 8 cosets of 3^8 to 6 (the blockwise sum above has
since made 5 cosets' worth), and
`--cells 10,2,1 --shapes 5,2 --seed 2 --effort 6 --seconds 240` takes 10
triples with 2 doubles at level 1 from 14,580 rows to 14,337 in its first
tabu try, and `--cells 11,3,1 --shapes 5,3 --seed 2 --effort 5 --seconds 240`
takes 11 triples with 3 doubles from 78,732 rows to 75,087, one coset at a
time, the last in its third tabu try (both are the shipped wheels). For pure
triples the space of 3^6 syndromes holds smaller wheels than 3^5:
`--cells 12,0,1 --shapes 6,0 --seed 5 --effort 6 --seconds 800` takes 12
triples at level 1 from 14 cosets of 3^5 (30,618 rows) to 40 of 3^6 (29,160),
and `--cells 9,0,1 --shapes 6,0 --effort 6 --seconds 900` takes 9 triples
from 18 cosets of 3^5 (1,458 rows) to 52 of 3^6 (1,404) with `--seed 5`, then
to 51 (1,377) with `--seed 6` (the shipped wheels; each run ends on its own
before the time cap here). Where the run is capped by time,
how far each search gets depends on the machine's speed, and a slower machine
may need more seconds for the same wheel. Going over many cells again pays
too: one pass over the 197 mixed cells of up to 60,000 results with
`--seconds 15` and another with `--seed 2 --seconds 10`, then the 47 cells of
60,000 to 600,000 results whose table of balls fits the weighted search with
`--seconds 20` and `--seed 2 --seconds 10` (two processes at a time, each on
half of the cells), made 46 wheels smaller, among them 5 triples with 7
doubles at level 1 from 2,448 rows to 1,944 and 7 triples with 4 doubles at
level 3 from 108 to 90. The cells of pure triples or pure doubles whose
wheels were above the best known size gained from a pass of their own
(`--cells "0,12,3;0,13,3;0,15,3;9,0,3"` and
`--cells "0,14,2;9,0,2;10,0,2;9,0,1"`, each with `--seed 3 --effort 50
--seconds 300`): 12 doubles at level 3 from 29 rows to the record 28, 13
doubles at level 3 from 44 to 43, and 9 triples at level 2 from 243 to 234.
Three more passes made 21 more wheels smaller (one of them twice): over the
197 mixed cells with
`--seed 3 --seconds 10` (six, among them 2 triples with 9 doubles at level 2
from 80 rows to 74 and, from that by a direct sum, 6 triples with 9 doubles at
level 3 from 716 to 666), over the 44 cells of 60,000 to 600,000 results with
`--seed 3 --seconds 15` (five), and over the 197 again with `--seed 4
--seconds 15` (eleven, among them 3 triples with 11 doubles at level 2 from
720 to 576 and 4 with 8 at level 3 from 88 to 80); a last pass over the 197
with `--seed 5 --seconds 10` took 4 triples with 8 doubles at level 3 on to 72
rows and lowered two more. Six passes after those made 19 more wheels
smaller (three of them more than once): over the 197 with `--seed 6 --seconds 10`
(three, among them 5 triples with 6 doubles at level 2 from 199 rows to 198
and, from it, 9 with 6 at level 3 from 1,791 to 1,782), over the 44 with
`--seed 4 --seconds 15` (three, among them 7 triples with 8 doubles at level 1
from 34,992 to 31,218 and 9 with 3 at level 2 from 1,290 to 1,215), over the
197 with `--seed 7 --seconds 10` (five, among them 7 triples with 4 doubles at
level 1 from 2,484 to 2,376), over the 44 with `--seed 5 --seconds 15`
(seven, among them 8 triples with 6 doubles at level 1 from 25,272 to 24,057
and, from it, 8 with 7 from 49,572 to 48,114, and 7 with 8 on to 31,104),
over the 44 with `--seed 6 --seconds 15` (two: 8 triples with 5 doubles at
level 1 from 13,608 to 13,365, and 8 with 4 at level 2 on to 1,147), and over
the 44 with `--seed 7 --seconds 15` (three: 5 triples with 8 doubles at level
2 from 756 to 744, 6 with 8 on to 2,005, and 8 with 4 on to 1,145). Two
more passes over the 44, with `--seed 8` and `--seed 9 --seconds 15`, took 8
triples with 5 doubles at level 1 to 13,284 and then 13,122 rows, 7 with 6 at
level 2 to 1,512, 8 with 4 to 1,134 and 6 with 8 to 2,004.

The long searches over the cosets of one matrix found mixed wheels below the
sizes that follow from the pure records. For 9 triples and a double at
level 1, `--cells 9,1,1 --shapes 6,1 --columns 102212,110122,021112 --seconds
60` builds 94 cosets of 3^6 x 2 (2,538 rows, was 2,592): a kind of matrix that
turns up about once in 2,000 draws, whose code has 24 words of weight 6 and 2
of weight 9 (a sampling of all 134 kinds found no better one). For 10 triples
and a double, `--cells 10,1,1 --shapes 6,1 --columns
202001,002022,020021,120022 --seconds 120` builds 84 cosets (6,804 rows, was
7,290, the size that doubling the best known wheel for 10 triples gives); its
kind turned up about once in 4,000 draws in a sampling of 681 kinds with two
short searches each, and only it went below 90 cosets (the common kinds that
reach 90 stay there under long searches). Columns added to that matrix, each
the best of all 364 by a short search, went on: with 112022, `--cells 11,1,1
--shapes 6,1 --columns 202001,002022,020021,120022,112022 --seconds 150`
builds 78 cosets for 11 triples and a double (18,954 rows, was 21,384: the
size that doubling the best known wheel for 11 triples gives); with 112022
and 112020, `--cells 12,1,1 --shapes 6,1 --columns
202001,002022,020021,120022,112022,112020 --seconds 180` 72 cosets for 12
triples and a double (52,488 rows, was 55,404); with 121001, `--cells 11,2,1
--shapes 6,2 --columns 202001,002022,020021,120022,121001 --seed 2 --seconds
300` 144 cosets of 3^6 x 2^2 for 11 triples and 2 doubles (34,992 rows, was
39,366; with `--seed 1` and `--seed 3` the long searches stopped at 156). A
thirteenth column gets no nearer to the 53 cosets that 13 triples and a
double would need than 68. From these the rules give 10 triples with 2
doubles 13,608 rows (was 14,337), with 3 doubles 27,216 (was 28,431), 11 with
3 doubles 69,984 (was 75,087) and 12 with 2 doubles 104,976 (was 107,163).

The search over kinds itself found 34 cosets of 3^6 x 2^2 for 8 triples and 2
doubles at level 2 (306 rows, was 324) with `--cells 8,2,2 --shapes
"6,1;7,1;6,2" --kinds --seed 1 --seconds 90`. For a triple and 13 doubles at
level 2, `--cells 1,13,2 --shapes "1,11;1,10;1,9" --kinds --seed 1 --seconds
150` builds 44 cosets of 3 x 2^10 (352 rows, was 384) or, where the long
searches get further in the time, 80 cosets of 3 x 2^11 (320 rows; the second
of two runs here); from it the rules give 2 triples with 13 doubles 960 rows
(was 1,020) and a triple with 14 doubles 640 (was 672). For 4 triples and 7
doubles at level 3, a longer search with more steps per kind, `--cells 4,7,3
--kinds --seed 41 --effort 20 --seconds 2100`, builds 23 cosets of 3^4 x 2^6
(46 rows, was 48: twice the 24 rows of 4 triples with 6 doubles); each coset
is a pair of rows that differ in 4 doubles. Searches of 600 seconds at the
default effort had stopped at 48.

`--groups TEXT` runs only the search for unions of orbits, under the groups
whose description (as in the table below) is TEXT or contains it, and tells how
near each group came: `--cells 0,13,1 --groups "indices times 3; every double
flipped" --seconds 30`; with `--seconds` the groups are searched again in
turn from new starts while time is left, and several seeds are worth a try:
`--cells 9,0,3 --groups "triples shifted cyclically; 1 and 2 swapped on every
triple" --seed 12 --effort 10 --seconds 60`.

Started from the shipped wheel, the search by weights went below the sizes
that follow from the pure records where the unions of cosets had stopped on
them: `--cells 9,1,1 --from-wheel --seed 1 --effort 50 --seconds 0` takes 9
triples with a double at level 1 from 2,538 rows to 2,536 (100 million steps,
four minutes here; without a time cap the result does not depend on the
machine).

Most searched wheels are unions of cosets of a group of words: adding one of
them to every row gives the same wheel. `--lift a,b` gives up a ternary and b
binary dimensions of that group of the cell's wheel (each by a random linear
form; the subgroups drawn depend only on `--seed`) and runs the weighted search
over the cosets of what is left, started from the cosets the wheel's rows lie
in, one coset fewer; it draws new subgroups until one gives a smaller wheel or
the time is up. The finer syndrome space is far smaller than the wheel's own, so
the search goes much deeper there. For 10 triples and a double at level 3, the
direct sum of a double with the 108-row wheel for 10 triples (216 rows, whose
group has 54 words) falls into 24 cosets of 3^8 x 2 once a ternary and the
binary dimension are given up, and the search finds 21: `--cells 10,1,3 --lift
1,1 --seed 35 --seconds 600` builds 189 rows (the second subgroup drawn, under
three minutes here), below the 210 that doubling the best known wheel for 10
triples gives, where the weighted search over single rows from the same wheel
had stopped at 216 in 30 minutes. The group of that wheel has 9 words; giving
up one more ternary dimension, `--cells 10,1,3 --lift 1,0 --seed 3 --seconds
200` went on to 62 cosets of 3^9 x 2, 186 rows (this one in a search cut short
by the time cap, so how far it gets depends on the machine's speed). From it the
rules give 9 triples with 2 doubles at level 3 186 rows (was 189) and 10 with 2
372 (was 392).

`--nested` anneals the columns of a parity-check matrix and, after every change
of one column, moves the cosets with a short tabu search to suit it; the change
is judged by what that search reaches (syndrome spaces of at most 6,561). The
search over the matrix and the cosets together judges a new column by the
cosets as they happen to lie, which at levels 2 and 3, where one column
changes a large part of every ball, throws good columns away. For 15 doubles
at level 3, `--cells 0,15,3 --nested --shapes 0,11 --seed 1 --seconds 1200`
builds 7 cosets of 2^11 (112 rows, the best known size; was 128, the code
with two errors corrected) in its first try, within ten minutes here, then
spends the rest of the time on 6 cosets without reaching them. The same
search stopped 4 syndromes short of 25 cosets of 3^7 for 9 triples at level 2
and 4 short of 14 cosets of 3^5 for 11 triples at level 1.

`--cells` takes `T,D,k` triples separated by `;`. A cell that does not improve
writes nothing, so the files change only when a wheel gets smaller. How each
shipped wheel was made is kept in `tools/wheelgen/provenance.tsv`; the bounds
come from `tools/wheelgen/bounds.tsv` (the best known upper bounds and the lower
bounds of the covering-code literature; "derived" marks an upper bound that
only follows from the construction rules above).

## Summary

)";
    out += QStringLiteral("Cells: %1. Geometric mean of rows / lower bound: %2.\n")
               .arg(cells)
               .arg(cells ? std::exp(logSum / cells) : 0.0, 0, 'f', 4)
               .toUtf8();
    out += "\nCells short of their target (construction and exactly known cells matched; "
           "search records within 5 % up to 6,561 results, 15 % beyond; mixed cells of "
           "more than 1,000 results below the derived bound). A mixed cell's line names the "
           "two smaller wheels that would beat the bound through a direct sum or a fold "
           "while losing the smallest share of their rows:\n\n";
    out += shortfalls.isEmpty() ? QByteArray("- none\n") : (shortfalls.join('\n') + '\n').toUtf8();
    out += tables;
    return out;
}

} // namespace wg
