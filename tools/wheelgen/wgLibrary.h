// The wheel library: one wheel for every number of triples T and doubles D
// with T + D <= 15 at every guarantee level k = 1, 2, 3. Cells are built in an
// order in which every rule finds its sources ready (fewer pairs first, more
// triples first, lower levels first), from the shipped wheels, the fixed
// constructions, and local search; a cell's file is replaced only by a strictly
// smaller wheel that the exhaustive count has passed.
#pragma once

#include "wgCode.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace wg {

constexpr int kPairs = 15;
constexpr int kLevels = 3;

struct CellBounds {
    int Lower = 0;
    int Upper = 0;
    std::string Kind; // "exact", "record" (both bounds published) or "derived"
};

// The bounds per cell, read from a tab-separated file of lines
// "T D k lower upper kind" (lines starting with '#' are comments).
class BoundsTable {
public:
    bool Load(const QString& path, QString& error);
    const CellBounds* Find(int t, int d, int k) const;

private:
    std::map<std::array<int, 3>, CellBounds> cells_;
};

struct Options {
    QString WheelsFolder;
    QString ProvenanceFile;
    std::uint64_t Seed = 1;
    // Search effort: multiplies the moves per size of every search.
    double Effort = 1.0;
    // Wall-clock cap per cell in seconds (0: none).
    double Seconds = 60;
    bool Search = true;
    bool Write = true;
    bool Verbose = true;
    // Also write the cells that are not searched when the rules alone now
    // build a smaller wheel for them (from smaller wheels found meanwhile).
    bool WriteImproved = false;
    // The cells to search and write; empty means every cell.
    std::vector<std::array<int, 3>> Cells;
    // The syndrome spaces 3^a x 2^b to search, as (a, b); empty means every
    // one that could give a smaller wheel.
    std::vector<std::array<int, 2>> Shapes;
    // The one search to run on the chosen cells, by its name in the table of
    // searches (empty: every search of the table's passes that applies to the
    // cell, sharing the cell's time), and what it is given after "NAME:".
    std::string SearchName;
    std::string SearchArgument;
};

// A search for a smaller wheel of one cell, as the table of searches runs it.
struct SearchRun {
    const Options& Opt;
    Code& Best; // the cell's best wheel so far; the search replaces it by a smaller one
    int K = 1;
    const CellBounds* Bounds = nullptr;
    std::size_t Lower = 1; // the cell's lower bound (1 without bounds)
    std::uint64_t Seed = 0; // the search's own seed for the cell
    double Seconds = 0; // its share of the cell's time (0: no cap)
    bool Focused = false; // run alone, by --search
};

// One entry of the table of searches.
struct NamedSearch {
    const char* Name;
    const char* Summary; // for the usage text
    // Part of the passes that run every search that applies (else only by
    // its name).
    bool InPasses;
    // Whether it applies to the cell with t triples and d doubles.
    bool (*Applies)(int t, int d);
    // Whether it takes what follows "NAME:" (null: it takes nothing).
    bool (*Accepts)(const std::string& argument);
    // The salt of its seed for a cell; negative: the run's seed itself.
    int Salt;
    // The least share of a capped cell's time it is given.
    double MinSeconds;
    void (*Run)(SearchRun& run);
};

// The searches, in the order the passes run them.
const std::vector<NamedSearch>& SearchTable();
// The entry of that name, or null.
const NamedSearch* FindSearch(const std::string& name);
// Whether `choice` ("NAME" or "NAME:ARGUMENT") names a search that takes that
// argument; sets the two options.
bool ParseSearch(const std::string& choice, Options& o);

// The name of a library file: triples, doubles, hits 15 - k, out of 15, rows.
QString LibraryFileName(int t, int d, int k, std::size_t rows);

// The file content: every row packed, CR LF after each.
QByteArray LibraryFileBytes(const Code& c);

class Library {
public:
    explicit Library(Options options);

    // Reads the shipped wheels and the notes on how they were made.
    void LoadShipped();
    // Builds every cell; searches and writes the selected ones.
    void Run(const BoundsTable& bounds);

    const Code* Shipped(int t, int d, int k) const;
    // The shipped wheels whose note on how they were made names a rule that
    // the other shipped wheels no longer bear out: a direct sum whose parts'
    // sizes do not multiply to the wheel's, or a fold that gives another size
    // (the note goes stale when the wheel it names is made smaller). One line
    // per wheel, saying what the rule gives now.
    std::vector<std::string> UnsupportedHowTexts() const;
    const Code& Best(int t, int d, int k) const;
    // Number of rows of the best code, the whole space for k = 0, 1 when k >= T + D.
    std::uint64_t BestSize(int t, int d, int k) const;

private:
    static int Index(int t, int d, int k) { return (t * (kPairs + 1) + d) * (kLevels + 1) + k; }
    bool Selected(int t, int d, int k) const;
    void BuildCell(int t, int d, int k, const BoundsTable& bounds);
    void Improve(Code& best, int k, const CellBounds* bounds);
    void TryAmalgamated(Code& best, int t, int d, int k);
    bool WriteCell(const Code& c, int k);
    void SaveProvenance() const;

    Options options_;
    std::vector<Code> best_;
    std::vector<Code> shipped_;
    std::vector<QString> shippedFile_;
};

// Checks every wheel file in a folder exhaustively; prints one line per file
// and returns the number of files that fail. `count` receives the number of
// wheel files.
int VerifyFolder(const QString& folder, int& count, bool verbose);

// The text of a report page above its "## Summary" heading (the account of
// how the wheels are made, kept by hand); empty when the page has no such
// heading.
QByteArray ReportNarrative(const QByteArray& page);

// The Markdown page: `narrative`, then the summary and a table per level: our
// size, the best known upper bound, the lower bound, their ratio and how each
// wheel was made.
QByteArray ReportMarkdown(const QString& wheelsFolder, const QString& provenanceFile,
    const BoundsTable& bounds, const QByteArray& narrative, QString& error);

} // namespace wg
