// ravolin-cli: the program's exact computations without its windows.
//   ravolin-cli COMMAND [ARGUMENTS]    ravolin-cli --help
#include "cli/cliCommands.h"
#include "cli/cliReduce.h"

#include <QCoreApplication>

#include <cstdio>
#include <iterator>

namespace rav::cli {

namespace {

// The table drives both dispatch in main and the help text, so a new row makes a command callable
// and listed. Help strings hold "\n      " so their second lines line up under the six-space
// indent PrintHelp writes.
const tCommand kCommands[] = {
    { "guarantee", "TICKET [--bounds MIN1,MAX1,MINX,MAXX,MIN2,MAX2]",
      "the exact guarantee of a ticket over every result within its marks\n"
      "      (--bounds: only the results with that many \"1\", \"X\" and \"2\")",
      RunGuarantee },
    { "reduce", "TICKET --level K [--seconds S] [--centres any|own] [--seed N] --out FILE",
      "a smaller system with every combination of the ticket within K misses (1..3) of a row,\n"
      "      written as a ticket (--seconds: time, default 5; --centres own: rows only from the\n"
      "      ticket)",
      RunReduce },
};

// Writes to whichever stream it is given: stdout when help is asked for, stderr when no command is
// given.
void PrintHelp(QTextStream& out)
{
    out << "Usage: ravolin-cli COMMAND [ARGUMENTS]\n"
           "       ravolin-cli --help\n\nCommands:\n";
    for (const tCommand& c : kCommands) {
        out << "  " << c.Name << ' ' << c.Arguments << "\n      " << c.Help << "\n";
    }
    out << "\nThe guarantee command prints, one per line: pairs N, combinations C, results U,\n"
           "best H: COUNT for H = N down to 0 (COUNT results have H hits on their best\n"
           "combination), guaranteed G (the fewest hits of any result on its best\n"
           "combination), and at-least H: M for H = N down to N-3 (M is the least number of\n"
           "combinations with H or more hits on any result).\n"
           "\nA ticket is a text file whose combination lines (the lines with a colon) hold\n"
           "the outcomes 1, X or 2 of pairs 1 to N at positions 1, 3, ..., 2N-1 after the\n"
           "\": \" that follows the last colon, the same number on every line, N at most 15.\n"
           "\nExit codes: 0 done, 1 wrong arguments, 2 the file cannot be read or is not a\n"
           "ticket (one line on standard error names the file and the line).\n";
}

} // namespace

} // namespace rav::cli

int main(int argc, char** argv)
{
    using namespace rav::cli;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The list's first entry is the program itself; dropping it leaves the command name at the
    // front.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // With no command at all, help goes to stderr and the exit code is 1.
    if (args.isEmpty()) {
        PrintHelp(err);
        return kExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")
        || name == QLatin1String("help")) {
        PrintHelp(out);
        return kExitDone;
    }
    for (const tCommand& c : kCommands) {
        if (name == QLatin1String(c.Name)) {
            // "--help" anywhere among a command's arguments prints only that command's usage and
            // exits 0 without running it.
            if (args.contains(QLatin1String("--help"))) {
                out << "Usage: ravolin-cli " << c.Name << ' ' << c.Arguments << "\n  " << c.Help
                    << "\n";
                return kExitDone;
            }
            // Both streams are flushed before the exit code goes back to main's caller, so
            // everything written reaches stdout and stderr.
            const int code = c.Run(args, out, err);
            out.flush();
            err.flush();
            return code;
        }
    }
    // Names match exactly and case-sensitively; no match is a usage error.
    err << "ravolin-cli: unknown command \"" << name << "\"; ravolin-cli --help lists them\n";
    return kExitUsage;
}
