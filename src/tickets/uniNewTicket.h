// The New Ticket dialog: asks for a name and saves the last wheel under it.
#pragma once

#include "model/uniGlobal.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rav {

class TfrmNewTicket : public QDialog {
    Q_OBJECT
public:
    // `description` gives line 2 of the ticket: what the combinations viewer shows.
    TfrmNewTicket(AppState& state, std::function<QString()> description, QWidget* parent = nullptr);

    // Writes the ticket under the typed name. An empty name does nothing; a
    // refused name (with its reason) or a failed write shows the error box and
    // keeps the dialog open; a ticket of that name is replaced only after the
    // user says Yes; on success "Ticket Saved" is shown and the dialog closes.
    void btnSaveClick();
    void btnCancelClick();

    // Line 2 of the ticket (empty when no description was given).
    QString Description() const;

private:
    // The reason a name is refused, in the current language; empty when it is not.
    QString NameFaultReason(const QString& name) const;

    AppState& st_;
    std::function<QString()> description_;
    QLabel* lblEnterName_ = nullptr;
    QLineEdit* txtTicketName_ = nullptr;
    QPushButton* btnSave_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace rav
