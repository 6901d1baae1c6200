// The combinations of a ticket file read as a system: every line with a colon
// is a combination line, its outcomes read by position after the ": " that
// follows the last colon, as checking winnings reads them. Strict: a file whose
// combination lines do not all hold the same number of valid outcomes is not a
// ticket, and the reader says which line breaks it.
#pragma once

#include "model/uniGlobal.h"
#include "tickets/uniTicketFile.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace rav {

struct tTicketSystem {
    int Pairs = 0;
    std::vector<tCombination> Rows; // byte p = 1..Pairs holds the outcome code
};

struct tTicketSystemRead {
    bool Ok = false;
    std::int64_t Line = 0; // the line (from 1) that is not a ticket line; 0 for the whole file
    QString Error; // why, in English
};

// Reads every combination line of the ticket at `path` into `system`. The number
// of pairs comes from the first combination line: the text after its ": " holds
// the outcomes of pairs 1..N at positions 1, 3, ..., 2N - 1. Raises a RunError
// when the file cannot be read.
tTicketSystemRead ReadTicketSystem(const QString& path, tTicketSystem& system,
                                   const TicketProgress& progress = {});

} // namespace rav
