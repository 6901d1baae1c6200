// The New Game dialog: a display name and a pair count, written as a game file.
#pragma once

#include "model/uniGlobal.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace rav {

class TfrmNewGame : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewGame(AppState& state, QWidget* parent = nullptr);

    // Writes the game file and reloads the game table, keeping the open game.
    // A name with no letter or digit does nothing and leaves the dialog open.
    // A file of the same stem but another game's name is replaced only after
    // the user says Yes; a game beyond the table's 100 is refused with a message.
    void btnOKClick();
    void btnCancelClick();

signals:
    // The open game's record changed (its file was replaced with another pair count).
    void gameChanged();

private:
    AppState& st_;
    QLineEdit* txtName_;
    QComboBox* cmbPairs_;
};

} // namespace rav
