// The Open Game dialog: the games of the data folder by display name; "Open"
// makes the chosen one the open game.
#pragma once

#include "model/uniGlobal.h"

#include <QDialog>

class QListWidget;

namespace rav {

class TfrmOpen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpen(AppState& state, QWidget* parent = nullptr);

    // What becoming the active window does: the list is built from the folder.
    void FormActivate();
    void btnOpenClick();
    void btncancelClick();

signals:
    // Another game was opened, or the open game's record changed on reloading.
    void gameChanged();
    // "Open" was pressed, whether a game opened or not; the settings file is
    // written next.
    void openPressed();

protected:
    bool event(QEvent* e) override;

private:
    AppState& st_;
    QListWidget* lstLutrije_;
};

} // namespace rav
