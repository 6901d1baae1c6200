// ravolin-cli reduce TICKET --level K [--seconds S] [--centres any|own] [--seed N] --out FILE
// Reduces the combinations of a ticket so that each lies within K misses of a
// row, writes the rows as a ticket and prints "reduced C -> R".
#pragma once

#include <QStringList>
#include <QTextStream>

namespace rav::cli {

int RunReduce(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace rav::cli
