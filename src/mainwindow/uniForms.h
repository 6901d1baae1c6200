// The program's windows, created once at start-up after the main window and
// reused for every showing. The main window reaches the others through this
// table; CreateForms is the one place that creates them and connects what one
// window reports to the window that acts on it.
#pragma once

#include "language/uniLanguage.h"

class QWidget;

namespace rav {

struct AppState;
class TfrmMain;
class TfrmLines;
class TfrmProgress;
class TfrmAbout;
class TfrmNewGame;
class TfrmOpen;
class TfrmHelp;
class TfrmNewTicket;
class TfrmTickets;
class TfrmCheckW;
class TfrmGuarantee;
class TfrmReduce;

struct Forms {
    TfrmMain* frmMain = nullptr;
    TfrmLines* frmLines = nullptr;
    TfrmProgress* frmProgress = nullptr;
    TfrmAbout* frmAbout = nullptr;
    TfrmNewGame* frmNewGame = nullptr;
    TfrmOpen* frmOpen = nullptr;
    TfrmHelp* frmHelp = nullptr;
    TfrmNewTicket* frmNewTicket = nullptr;
    TfrmTickets* frmTickets = nullptr;
    TfrmCheckW* frmCheckW = nullptr;
    TfrmGuarantee* frmGuarantee = nullptr;
    TfrmReduce* frmReduce = nullptr;
};

// Creates the other windows in the program's order (viewer, progress dialog,
// About box, New Game, Open Game, help, New Ticket, tickets browser, check
// winnings), owned by the main window, hands the table to the main window and
// connects the windows.
void CreateForms(TfrmMain& main, AppState& st);

// The window of the program that `form` names, or nullptr when it has not been
// created yet.
QWidget* FormWindow(TfrmMain& main, FormId form);

} // namespace rav
