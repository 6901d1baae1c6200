// ravolin-cli reduce: the reduction of a ticket's system to a level of misses.
#include "cli/cliReduce.h"

#include "cli/cliCommands.h"
#include "engine/uniCombinations.h"
#include "engine/uniReduction.h"
#include "model/uniIO.h"
#include "tickets/uniTicketFile.h"
#include "tickets/uniTicketSystem.h"

#include <QCoreApplication>

#include <memory>

namespace rav::cli {

namespace {

// Appended to every argument fault that ParseArgs reports.
constexpr const char* kUsage = "usage: ravolin-cli reduce TICKET --level K [--seconds S] "
                               "[--centres any|own] [--seed N] --out FILE";

// Level stays as text until RunReduce converts it, so a bad level gives exit 2, not the exit 1
// that ParseArgs faults give.
struct tReduceArgs {
    QString Ticket;
    QString Out;
    QString Level;
    tReduceOptions Options;
};

// Reads the arguments; on a fault writes one line to `err` and returns false.
bool ParseArgs(const QStringList& args, tReduceArgs& a, QTextStream& err)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that takes a value consumes the next argument whatever it looks like: "--out
        // --level" sets Out to "--level".
        const bool takesValue = arg == QLatin1String("--level") || arg == QLatin1String("--seconds")
                                || arg == QLatin1String("--centres") || arg == QLatin1String("--seed")
                                || arg == QLatin1String("--out");
        if (!takesValue) {
            if (arg.startsWith(QLatin1String("--")) || !a.Ticket.isEmpty()) {
                err << "ravolin-cli reduce: unexpected argument \"" << arg << "\"; " << kUsage
                    << "\n";
                return false;
            }
            a.Ticket = arg;
            continue;
        }
        // An option that needs a value but stands last is a fault.
        if (i + 1 >= args.size()) {
            err << "ravolin-cli reduce: " << arg << " needs a value; " << kUsage << "\n";
            return false;
        }
        const QString value = args[++i];
        bool ok = true;
        if (arg == QLatin1String("--level")) {
            a.Level = value;
        } else if (arg == QLatin1String("--out")) {
            a.Out = value;
        } else if (arg == QLatin1String("--seconds")) {
            a.Options.Seconds = value.toDouble(&ok);
            // Seconds must parse and lie in (0, 86400]: "0", "-1" and "abc" are all refused.
            ok = ok && a.Options.Seconds > 0 && a.Options.Seconds <= 86400;
        } else if (arg == QLatin1String("--seed")) {
            a.Options.Seed = value.toULongLong(&ok);
        } else if (value == QLatin1String("any") || value == QLatin1String("own")) {
            a.Options.OwnCentres = value == QLatin1String("own");
        } else {
            ok = false;
        }
        if (!ok) {
            err << "ravolin-cli reduce: \"" << value << "\" is not a value for " << arg << "; "
                << kUsage << "\n";
            return false;
        }
    }
    // Missing values are named in the order ticket, level, out, so only the first missing one
    // appears in the message.
    if (a.Ticket.isEmpty() || a.Out.isEmpty() || a.Level.isEmpty()) {
        err << "ravolin-cli reduce: " << (a.Ticket.isEmpty() ? "no ticket named" : a.Level.isEmpty() ? "no --level given" : "no --out given")
            << "; " << kUsage << "\n";
        return false;
    }
    return true;
}

} // namespace

int RunReduce(const QStringList& args, QTextStream& out, QTextStream& err)
{
    tReduceArgs a;
    if (!ParseArgs(args, a, err)) {
        return kExitUsage;
    }
    bool levelOk = false;
    a.Options.Level = a.Level.toInt(&levelOk);
    // Levels 1 to 3 are accepted; "4" or "x" end with exit 2.
    if (!levelOk || a.Options.Level < 1 || a.Options.Level > 3) {
        err << "ravolin-cli reduce: the level is 1, 2 or 3, not \"" << a.Level << "\"\n";
        return kExitBadInput;
    }

    tTicketSystem system;
    tTicketSystemRead read;
    try {
        read = ReadTicketSystem(a.Ticket, system);
    } catch (const RunError& e) {
        err << a.Ticket << ": " << e.Text() << "\n";
        return kExitBadInput;
    }
    if (!read.Ok) {
        err << a.Ticket;
        if (read.Line > 0) {
            err << ":" << read.Line;
        }
        err << ": not a ticket: " << read.Error << "\n";
        return kExitBadInput;
    }

    // ReduceSystem is given the executable's folder, ending in '/'.
    a.Options.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const tReduceResult r =
        ReduceSystem(system.Pairs, system.Rows.data(), system.Rows.size(), a.Options);
    if (!r.Ok) {
        err << a.Ticket << ": " << r.Error << "\n";
        return kExitBadInput;
    }

    // The rows as the state's last wheel, written as any saved ticket is.
    auto st = std::make_unique<AppState>();
    // A one-game state holds the rows so WriteTicket can write them as it writes any saved ticket;
    // game 1 is current and takes the ticket's pair count.
    st->GameCount = 1;
    st->CurrentGame = 1;
    st->Games[1].Pairs = system.Pairs;
    st->WheelMode = tWheelKind::Reduced;
    // Rows go into slots from 1, so row i lands in slot i+1; with 40 rows, slots 1..40 of the 50
    // reserved are filled.
    if (!st->CombinationList.Resize(r.Rows.size() + 10)) {
        err << a.Out << ": " << NotEnoughMemoryText(static_cast<std::int64_t>(r.Rows.size())) << "\n";
        return kExitBadInput;
    }
    for (std::size_t i = 0; i < r.Rows.size(); ++i) {
        st->CombinationList[i + 1] = r.Rows[i];
    }
    st->CombinationCount = static_cast<std::int32_t>(r.Rows.size());
    // The description is built from fixed English words, not from the state's word list.
    const QString description = WheelDescription(QStringLiteral("Reduced Wheel"),
                                                 st->CombinationCount, QStringLiteral("combinations"));
    try {
        WriteTicket(a.Out, *st, description.toLatin1());
    } catch (const RunError& e) {
        err << a.Out << ": " << e.Text() << "\n";
        return kExitBadInput;
    }
    // Prints r.Distinct and the number of rows written, as in "reduced 729 -> 81".
    out << "reduced " << r.Distinct << " -> " << r.Rows.size() << "\n";
    return kExitDone;
}

} // namespace rav::cli
