#include "uniForms.h"

#include "engine/uniProgress.h"
#include "games/uniNewGame.h"
#include "games/uniOpen.h"
#include "language/uniAbout.h"
#include "language/uniHelp.h"
#include "tickets/uniCheckW.h"
#include "tickets/uniGuarantee.h"
#include "tickets/uniLines.h"
#include "tickets/uniNewTicket.h"
#include "tickets/uniReduce.h"
#include "engine/uniReduction.h"
#include "tickets/uniTicketWidgets.h"
#include "tickets/uniTickets.h"
#include "uniMain.h"
#include "uniMessages.h"

#include <QPushButton>

namespace rav {

void CreateForms(TfrmMain& main, AppState& st)
{
    Forms& f = main.FormTable();
    f.frmMain = &main;
    (void)st;
    // Each window is created here, in the program's order, with the main window as owner.
    f.frmLines = new TfrmLines(st, &main);
    f.frmProgress = new TfrmProgress(st, &main);
    f.frmAbout = new TfrmAbout(st, &main);
    f.frmNewGame = new TfrmNewGame(st, main, &main);
    f.frmOpen = new TfrmOpen(st, main, &main);
    f.frmHelp = new TfrmHelp(st, &main);
    f.frmNewTicket = new TfrmNewTicket(st, f, &main);
    f.frmTickets = new TfrmTickets(st, f, &main);
    f.frmCheckW = new TfrmCheckW(st, &main);
    f.frmGuarantee = new TfrmGuarantee(st, &main);
    f.frmReduce = new TfrmReduce(st, &main);
    // The viewer's "Save" asks for a ticket name; its "Print" prints the whole wheel.
    QObject::connect(f.frmLines->SaveButton(), &QPushButton::clicked, f.frmLines,
                     [&f] { f.frmNewTicket->exec(); });
    QObject::connect(f.frmLines->PrintButton(), &QPushButton::clicked, f.frmLines,
                     [&f, &st] { Guarded(f.frmLines, [&] { PrintWheel(f.frmLines, st); }); });
    // "Guarantee" in the viewer measures the last wheel, within the condition
    // panel's bounds when it was conditioned; in the browser, the selected ticket.
    QObject::connect(f.frmLines, &TfrmLines::GuaranteeRequested, f.frmGuarantee, [&f, &st, &main] {
        const int pairs = st.CurrentPairs();
        tCountBounds bounds;
        bounds.Max = { pairs, pairs, pairs };
        // A wheel reduced from a conditioned one keeps its guarantee within the bounds.
        const bool conditioned = st.WheelMode == 2
                                 || (st.WheelMode == WheelModeReduced && st.ReducedFromMode == 2);
        if (conditioned) {
            bounds = BoundsOfTexts(main.BoundTexts(), pairs);
        }
        f.frmGuarantee->SetBounds(bounds, conditioned);
        f.frmGuarantee->SetSystem(pairs, st.CombinationList.Data() ? &st.CombinationList[1] : nullptr,
                                  static_cast<std::size_t>(std::max(0, st.CombinationCount)));
        f.frmGuarantee->exec();
        f.frmGuarantee->SetSystem(0, nullptr, 0);
    });
    QObject::connect(f.frmTickets, &TfrmTickets::GuaranteeRequested, f.frmGuarantee,
                     [&f](const QString& path) {
                         const int pairs = MaxPairs;
                         tCountBounds bounds;
                         bounds.Max = { pairs, pairs, pairs };
                         f.frmGuarantee->SetBounds(bounds, false);
                         if (f.frmGuarantee->SetTicket(path)) {
                             f.frmGuarantee->exec();
                         }
                         f.frmGuarantee->SetSystem(0, nullptr, 0);
                     });
    // "Reduce" offers a smaller wheel; "Use" there puts it in the viewer.
    QObject::connect(f.frmLines->ReduceButton(), &QPushButton::clicked, f.frmLines,
                     [&f] { f.frmReduce->exec(); });
    QObject::connect(f.frmReduce, &TfrmReduce::WheelReplaced, f.frmLines,
                     [&f](const QString& description) {
                         f.frmLines->SetDescription(description);
                         f.frmLines->ShowFirstPage();
                     });
}

} // namespace rav
