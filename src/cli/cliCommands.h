// The commands of the command-line companion. Each command takes the
// arguments that follow its name, writes its results to `out` and its
// complaints to `err`, and returns the process exit code:
//   0 done, 1 the arguments are wrong, 2 the input file is unusable.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace rav::cli {

constexpr int kExitDone = 0;
constexpr int kExitUsage = 1;
constexpr int kExitBadInput = 2;

// One row of the command table: the name typed, its arguments and a line of
// help for --help, and the function that runs it.
struct tCommand {
    const char* Name;
    const char* Arguments;
    const char* Help;
    int (*Run)(const QStringList& args, QTextStream& out, QTextStream& err);
};

int RunGuarantee(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace rav::cli
