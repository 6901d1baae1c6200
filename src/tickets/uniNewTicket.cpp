#include "uniNewTicket.h"

#include "language/uniLanguage.h"
#include "tickets/uniLines.h"
#include "tickets/uniTicketFile.h"
#include "tickets/uniTicketWidgets.h"
#include "widgets/uniMessages.h"
#include "widgets/uniWidgets.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rav {

TfrmNewTicket::TfrmNewTicket(
    AppState& state, std::function<QString()> description, QWidget* parent)
    : QDialog(parent)
    , st_(state)
    , description_(std::move(description))
{
    setObjectName(QStringLiteral("frmNewTicket"));
    setWindowTitle(QStringLiteral("New Ticket"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(313, 102);
    SetBackground(this, kTicketWindowColor);

    lblEnterName_
        = MakeNavyLabel(this, "lblEnterName", QStringLiteral("Enter ticket name"), 16, 14);
    txtTicketName_ = new QLineEdit(this);
    txtTicketName_->setObjectName(QStringLiteral("txtTicketName"));
    txtTicketName_->setFont(VerdanaFont(13));
    txtTicketName_->setGeometry(16, 32, 281, 24);
    // No length limit of the program's own: the file system judges the name.
    txtTicketName_->setMaxLength(32767);
    btnSave_ = MakeTicketButton(this, "btnSave", QStringLiteral("Save"), 16, 64, 97, 25);
    btnCancel_ = MakeTicketButton(this, "btnCancel", QStringLiteral("Cancel"), 200, 64, 97, 25);
    btnSave_->setDefault(true);
    connect(btnSave_, &QPushButton::clicked, this, &TfrmNewTicket::btnSaveClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmNewTicket::btnCancelClick);
}

QString TfrmNewTicket::Description() const
{
    return description_ ? description_() : QString();
}

void TfrmNewTicket::btnSaveClick()
{
    const QString name = txtTicketName_->text();
    if (name.isEmpty()) {
        return;
    }
    const QString reason = NameFaultReason(name);
    if (!reason.isEmpty()) {
        ShowErrorBox(this, QStringLiteral("Invalid filename\n") + reason);
        return;
    }
    // Save keeps the last name: an earlier ticket is replaced only when the user says so.
    if (QFileInfo::exists(TicketPath(st_, name))
        && !AskYesNo(this, FillWord(st_.Words.LangReplaceTicket, name))) {
        return;
    }
    // Guarded returns false when the write fails; the dialog then stays open so another name can
    // be tried.
    const bool saved = Guarded(this, [&] {
        // The wait cursor appears only for wheels of more than kBusyLines combinations.
        WaitCursor wait(st_.CombinationCount > kBusyLines);
        SaveTicket(st_, name, Description());
    });
    if (!saved) {
        return;
    }
    ShowMessage(this, QMessageBox::Information, QStringLiteral("Ravolin"), st_.Words.LangTicketSaved);
    accept();
}

QString TfrmNewTicket::NameFaultReason(const QString& name) const
{
    QString character;
    switch (TicketNameFault(name, &character)) {
    case tTicketNameFault::Character:
        return FillWord(st_.Words.LangNameCannotContain, character);
    case tTicketNameFault::Control:
        return st_.Words.LangNameControl;
    case tTicketNameFault::Dots:
        return st_.Words.LangNameDots;
    case tTicketNameFault::TooLong:
        return st_.Words.LangNameTooLong;
    // Empty cannot reach this point from Save, which returns on an empty name first; both cases
    // mean there is no reason to show.
    case tTicketNameFault::None:
    case tTicketNameFault::Empty:
        break;
    }
    return QString();
}

void TfrmNewTicket::btnCancelClick()
{
    reject();
}

} // namespace rav
