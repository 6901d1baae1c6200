// The window side of languages and outside links: putting a language's captions
// on the controls of every window that exists, the Language menu, the Help
// menu's links and the sponsor banner.
#pragma once

#include "language/uniLanguage.h"

#include <QLabel>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace rav {

// The program's windows as a language sees them: the window a form id names
// (nullptr when it has not been created yet; FormId::Main the owner of every
// message box), and what rewrites the main window's status line.
struct LanguageWindows {
    std::function<QWidget*(FormId)> Window;
    std::function<void()> RefreshStatusLine;
};

// Sets the caption of every object named `control` in `window` (the window's
// own title when `control` is empty). Menus, menu entries, buttons, labels and
// group boxes are understood; the windows a window owns are not searched.
void SetControlCaption(QWidget* window, const QString& control, const QString& text);

// Applies language `name` to every window that exists. A file that cannot be
// read is reported in the error box; returns false then.
bool ApplyLanguageToForms(const LanguageWindows& windows, AppState& st, const QString& name);

// The Language menu: up to ten languages from the languages folder, and the
// check mark on the stored language. At start-up a stored language without a
// file falls back to English when English.lng exists.
// `main` is the window whose menu holds the entries "mnuLang01".."mnuLang10".
void FillLanguageMenu(QWidget& main, AppState& st);

// The k-th entry (1..10) of the Language menu was chosen: it alone is checked.
// Returns that entry, whose text names the language to apply (nullptr when
// there is no such entry).
QAction* LanguageMenuClick(QWidget& main, int k);

// Hands an address to the desktop's default program for it.
void OpenAddress(const QString& address);

// The three outside links of the Help menu, appended to `help`.
void AddOutsideLinks(QMenu* help);

// The sponsor banner along the bottom edge of the status panel.
void BuildSponsorBanner(QWidget* statusPanel);

} // namespace rav
