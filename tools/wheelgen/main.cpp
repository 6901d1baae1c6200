// wheelgen: builds, checks and tabulates the wheel library.
//
//   wheelgen [--cells T,D,k;...|all] [--seed N] [--effort X] [--seconds S]
//            [--no-search] [--dry-run] [--write-improved] [--wheels DIR]
//            [--provenance FILE] [--shapes a,b;...] [--search NAME[:ARGUMENT]]
//       builds every cell from the shipped wheels and the constructions,
//       searches the chosen cells and writes those that became strictly smaller
//       (with --write-improved also the other cells that the rules now make
//       smaller). --shapes limits the syndrome spaces 3^a x 2^b searched;
//       --search runs only the named search of the table of searches (the
//       usage text lists them).
//   wheelgen --verify DIR [--expect N]
//       checks every wheel file in DIR exhaustively.
//   wheelgen --report FILE
//       rewrites the tables of the library in FILE (Markdown), keeping the
//       text above its "## Summary" heading.
#include "wgLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#ifndef WHEELGEN_SOURCE_DIR
#define WHEELGEN_SOURCE_DIR "."
#endif
#ifndef WHEELGEN_WHEELS_DIR
#define WHEELGEN_WHEELS_DIR "dist/wheels"
#endif

namespace {

int Usage()
{
    std::fprintf(stderr,
        "usage: wheelgen [--cells T,D,k;...|all] [--seed N] [--effort X] [--seconds S]\n"
        "                [--no-search] [--dry-run] [--write-improved] [--quiet]\n"
        "                [--wheels DIR] [--provenance FILE] [--bounds FILE]\n"
        "                [--shapes a,b;...] [--search NAME[:ARGUMENT]]\n"
        "       wheelgen --verify DIR [--expect N] [--quiet]\n"
        "       wheelgen --report FILE [--wheels DIR]\n"
        "searches (without --search, those marked * share each cell's time):\n");
    for (const wg::NamedSearch& s : wg::SearchTable()) {
        std::fprintf(stderr, "  %c %-11s %s\n", s.InPasses ? '*' : ' ', s.Name, s.Summary);
    }
    return 2;
}

bool ParseCells(const QString& text, std::vector<std::array<int, 3>>& cells)
{
    if (text == QLatin1String("all")) {
        cells.clear();
        return true;
    }
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(','));
        if (f.size() != 3) {
            return false;
        }
        bool ok1, ok2, ok3;
        const std::array<int, 3> c{ f[0].toInt(&ok1), f[1].toInt(&ok2), f[2].toInt(&ok3) };
        if (!ok1 || !ok2 || !ok3 || c[0] < 0 || c[1] < 0 || c[0] + c[1] > wg::kPairs || c[2] < 1
            || c[2] > wg::kLevels) {
            return false;
        }
        cells.push_back(c);
    }
    return !cells.empty();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    wg::Options o;
    o.WheelsFolder = QStringLiteral(WHEELGEN_WHEELS_DIR);
    o.ProvenanceFile = QStringLiteral(WHEELGEN_SOURCE_DIR "/provenance.tsv");
    QString boundsFile = QStringLiteral(WHEELGEN_SOURCE_DIR "/bounds.tsv");
    QString verifyDir, reportFile;
    int expect = -1;
    bool quiet = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--cells") && hasValue) {
            if (!ParseCells(args[++i], o.Cells)) {
                return Usage();
            }
        } else if (a == QLatin1String("--shapes") && hasValue) {
            for (const QString& item : args[++i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList f = item.split(QLatin1Char(','));
                bool ok1 = false, ok2 = false;
                const std::array<int, 2> shape{ f.value(0).toInt(&ok1), f.value(1).toInt(&ok2) };
                if (f.size() != 2 || !ok1 || !ok2 || shape[0] < 0 || shape[1] < 0
                    || shape[0] + shape[1] > wg::kPairs) {
                    return Usage();
                }
                o.Shapes.push_back(shape);
            }
        } else if (a == QLatin1String("--search") && hasValue) {
            if (!wg::ParseSearch(args[++i].toStdString(), o)) {
                return Usage();
            }
        } else if (a == QLatin1String("--seed") && hasValue) {
            o.Seed = args[++i].toULongLong();
        } else if (a == QLatin1String("--effort") && hasValue) {
            o.Effort = args[++i].toDouble();
        } else if (a == QLatin1String("--seconds") && hasValue) {
            o.Seconds = args[++i].toDouble();
        } else if (a == QLatin1String("--wheels") && hasValue) {
            o.WheelsFolder = args[++i];
        } else if (a == QLatin1String("--provenance") && hasValue) {
            o.ProvenanceFile = args[++i];
        } else if (a == QLatin1String("--bounds") && hasValue) {
            boundsFile = args[++i];
        } else if (a == QLatin1String("--verify") && hasValue) {
            verifyDir = args[++i];
        } else if (a == QLatin1String("--expect") && hasValue) {
            expect = args[++i].toInt();
        } else if (a == QLatin1String("--report") && hasValue) {
            reportFile = args[++i];
        } else if (a == QLatin1String("--no-search")) {
            o.Search = false;
        } else if (a == QLatin1String("--write-improved")) {
            o.WriteImproved = true;
        } else if (a == QLatin1String("--dry-run")) {
            o.Write = false;
        } else if (a == QLatin1String("--quiet")) {
            quiet = true;
        } else {
            return Usage();
        }
    }
    o.Verbose = !quiet;

    if (!verifyDir.isEmpty()) {
        int count = 0;
        const int failures = wg::VerifyFolder(verifyDir, count, !quiet);
        std::printf("%d wheel files, %d failing\n", count, failures);
        if (expect >= 0 && count != expect) {
            std::printf("expected %d wheel files\n", expect);
            return 1;
        }
        return failures == 0 ? 0 : 1;
    }

    wg::BoundsTable bounds;
    QString error;
    if (!bounds.Load(boundsFile, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!reportFile.isEmpty()) {
        // The page keeps its text above "## Summary"; the rest is rebuilt.
        QFile page(reportFile);
        const QByteArray narrative
            = page.open(QIODevice::ReadOnly) ? wg::ReportNarrative(page.readAll()) : QByteArray();
        page.close();
        if (narrative.isEmpty()) {
            std::fprintf(stderr, "%s: no text above a \"## Summary\" heading to keep\n",
                qPrintable(reportFile));
            return 1;
        }
        const QByteArray text
            = wg::ReportMarkdown(o.WheelsFolder, o.ProvenanceFile, bounds, narrative, error);
        if (text.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        QFile f(reportFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(reportFile));
            return 1;
        }
        return 0;
    }

    wg::Library lib(o);
    lib.LoadShipped();
    lib.Run(bounds);
    return 0;
}
