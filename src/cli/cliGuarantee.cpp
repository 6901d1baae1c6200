// ravolin-cli guarantee TICKET [--bounds MIN1,MAX1,MINX,MAXX,MIN2,MAX2]
#include "cli/cliCommands.h"

#include "engine/uniHitTable.h"
#include "model/uniIO.h"
#include "tickets/uniTicketSystem.h"

namespace rav::cli {

namespace {

// "MIN1,MAX1,MINX,MAXX,MIN2,MAX2": six numbers 0..99, each minimum at most its maximum.
bool ParseBounds(const QString& text, tCountBounds& bounds)
{
    // Splitting keeps empty parts, so "1,2,,3,4,5" still gives six parts and the empty one fails
    // toInt below; any count other than six is refused at once.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 6) {
        return false;
    }
    std::array<int, 6> v{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const QString part = parts[i].trimmed();
        // Each part is trimmed first, so " 7" is accepted; a leading '+' is refused even though
        // toInt would take it, and so is anything outside 0..99.
        v[static_cast<std::size_t>(i)] = part.toInt(&ok);
        if (!ok || part.startsWith(QLatin1Char('+')) || v[static_cast<std::size_t>(i)] < 0
            || v[static_cast<std::size_t>(i)] > 99) {
            return false;
        }
    }
    // The six numbers pair up by outcome index o: o=0 takes v[0],v[1] for "1", o=1 takes v[2],v[3]
    // for "X", o=2 takes v[4],v[5] for "2". "0,5,2,4,0,9" gives Min {0,2,0} and Max {5,4,9}.
    for (std::size_t o = 0; o < 3; ++o) {
        bounds.Min[o] = v[2 * o];
        bounds.Max[o] = v[2 * o + 1];
        if (bounds.Min[o] > bounds.Max[o]) {
            return false;
        }
    }
    return true;
}

} // namespace

int RunGuarantee(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString path;
    tGuaranteeOptions options;
    options.MaxHoles = 0;
    // Arguments are read in order: the one plain argument is the ticket, and --bounds comes spaced
    // or with '='. A repeated --bounds overwrites the same fields, so the last one wins.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        QString boundsText;
        bool isBounds = false;
        if (a == QLatin1String("--bounds")) {
            if (i + 1 >= args.size()) {
                err << "ravolin-cli guarantee: --bounds needs MIN1,MAX1,MINX,MAXX,MIN2,MAX2\n";
                return kExitUsage;
            }
            boundsText = args[++i];
            isBounds = true;
        } else if (a.startsWith(QLatin1String("--bounds="))) {
            // mid(9) drops the nine characters of "--bounds=", so "--bounds=0,5,2,4,0,9" leaves
            // "0,5,2,4,0,9".
            boundsText = a.mid(9);
            isBounds = true;
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            err << "ravolin-cli guarantee: unexpected argument \"" << a << "\"\n";
            return kExitUsage;
        } else {
            path = a;
        }
        if (isBounds) {
            if (!ParseBounds(boundsText, options.Bounds)) {
                err << "ravolin-cli guarantee: \"" << boundsText
                    << "\" is not six numbers MIN1,MAX1,MINX,MAXX,MIN2,MAX2 (0 to 99, each "
                       "minimum at most its maximum)\n";
                return kExitUsage;
            }
            // UseBounds is set only after the text parsed, so a failed --bounds never turns bounds
            // on.
            options.UseBounds = true;
        }
    }
    if (path.isEmpty()) {
        err << "ravolin-cli guarantee: no ticket named; usage: ravolin-cli guarantee TICKET "
               "[--bounds MIN1,MAX1,MINX,MAXX,MIN2,MAX2]\n";
        return kExitUsage;
    }

    tTicketSystem system;
    tTicketSystemRead read;
    // A RunError while reading and a file that reads but is not a ticket both end with exit 2; the
    // ":line" part is written only when the reader reports a positive line.
    try {
        read = ReadTicketSystem(path, system);
    } catch (const RunError& e) {
        err << path << ": " << e.Text() << "\n";
        return kExitBadInput;
    }
    if (!read.Ok) {
        err << path;
        if (read.Line > 0) {
            err << ":" << read.Line;
        }
        err << ": not a ticket: " << read.Error << "\n";
        return kExitBadInput;
    }
    const tGuaranteeReport r
        = MeasureGuarantee(system.Pairs, system.Rows.data(), system.Rows.size(), options);
    if (r.Status == tGuaranteeStatus::OutOfMemory) {
        err << path << ": not enough memory to count " << r.Space.Results() << " results\n";
        return kExitBadInput;
    }
    // No result inside the bounds is reported as wrong arguments (exit 1), not as a bad file.
    if (r.Results == 0) {
        err << path << ": no result within the marks lies within the bounds\n";
        return kExitUsage;
    }
    const int n = r.Pairs;
    out << "pairs " << n << "\n";
    out << "combinations " << r.Combinations << "\n";
    out << "results " << r.Results << "\n";
    // Counts go from n hits down to 0, so a ticket of 13 pairs prints 14 "best" lines, "best 13"
    // first.
    for (int h = n; h >= 0; --h) {
        out << "best " << h << ": " << r.ResultsByHits[static_cast<std::size_t>(h)] << "\n";
    }
    out << "guaranteed " << r.Guaranteed << "\n";
    for (const tLevelRow& level : r.Levels) {
        out << "at-least " << level.Hits << ": " << level.Least << "\n";
    }
    return kExitDone;
}

} // namespace rav::cli
