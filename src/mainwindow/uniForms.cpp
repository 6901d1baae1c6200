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
#include "widgets/uniMessages.h"

#include <QPushButton>

namespace rav {

void CreateForms(TfrmMain& main, AppState& st)
{
    Forms& f = main.FormTable();
    f.frmMain = &main;
    // Each window is created here, in the program's order, with the main window as owner.
    f.frmLines = new TfrmLines(st, &main);
    f.frmProgress = new TfrmProgress(st, &main);
    f.frmAbout = new TfrmAbout(st, &main);
    f.frmNewGame = new TfrmNewGame(st, &main);
    f.frmOpen = new TfrmOpen(st, &main);
    f.frmHelp = new TfrmHelp(st, &main);
    TfrmLines* lines = f.frmLines;
    f.frmNewTicket = new TfrmNewTicket(st, [lines] { return lines->Description(); }, &main);
    f.frmTickets = new TfrmTickets(st, &main);
    f.frmCheckW = new TfrmCheckW(st, &main);
    f.frmGuarantee = new TfrmGuarantee(st, &main);
    f.frmReduce = new TfrmReduce(st, &main);
    // A game opened, or the open game's record changed: the coupon follows it.
    QObject::connect(f.frmNewGame, &TfrmNewGame::gameChanged, &main, &TfrmMain::GameChanged);
    QObject::connect(f.frmOpen, &TfrmOpen::gameChanged, &main, &TfrmMain::GameChanged);
    QObject::connect(f.frmOpen, &TfrmOpen::openPressed, &main, &TfrmMain::SetGuaranteeCaptions);
    // The browser's "Check Winnings" shows the hit table in its own window.
    QObject::connect(f.frmTickets, &TfrmTickets::ticketChecked, f.frmCheckW,
                     [checkW = f.frmCheckW](const QStringList& hitTable) {
                         checkW->ShowTable(hitTable);
                         checkW->exec();
                     });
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
        const bool conditioned = st.WheelMode == tWheelKind::Conditioned
            || (st.WheelMode == tWheelKind::Reduced && st.ReducedFromMode == tWheelKind::Conditioned);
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

QWidget* FormWindow(TfrmMain& main, FormId form)
{
    const Forms& f = main.FormTable();
    switch (form) {
    case FormId::Main:
        return &main;
    case FormId::Lines:
        return f.frmLines;
    case FormId::Progress:
        return f.frmProgress;
    case FormId::About:
        return f.frmAbout;
    case FormId::NewGame:
        return f.frmNewGame;
    case FormId::Open:
        return f.frmOpen;
    case FormId::Help:
        return f.frmHelp;
    case FormId::NewTicket:
        return f.frmNewTicket;
    case FormId::Tickets:
        return f.frmTickets;
    case FormId::CheckW:
        return f.frmCheckW;
    case FormId::Guarantee:
        return f.frmGuarantee;
    case FormId::Reduce:
        return f.frmReduce;
    }
    return nullptr;
}

} // namespace rav
