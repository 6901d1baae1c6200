/*
 * Shows the current language's help page in a text browser inside its own top-level window.
 * THelpBrowser takes over loading of local HTML pages: it reads them with the language-file size
 * cap and decodes them by the charset their markup declares. Each time the window becomes active,
 * FormActivate loads or reloads the page named by HelpPagePath. ShowHelp centres the window on its
 * owner's window the first time only.
 */
#include "uniHelp.h"

#include "language/uniLanguage.h"
#include "model/uniIO.h"

#include <QEvent>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace rav {

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    // Non-HTML resources and addresses that are not local files go to the default loader; only
    // local HTML is read here.
    if (type != QTextDocument::HtmlResource || !name.isLocalFile()) {
        return QTextBrowser::loadResource(type, name);
    }
    QByteArray bytes;
    try {
        // A page is a regular file of a sensible size: never a pipe, never whole gigabytes.
        bytes = ReadWholeFile(name.toLocalFile(), kLanguageFileCap);
    } catch (const RunError&) {
        // A read failure gives an empty QVariant, which leaves the page without content instead of
        // raising an error.
        return QVariant();
    }
    const QString charset = DeclaredCharset(bytes);
    if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8")) {
        return QString::fromUtf8(bytes);
    }
    // Only windows-1250 selects the central European code page; any other declaration, or none,
    // falls back to Windows-1252.
    return DecodeBytes(bytes,
        charset == QLatin1String("windows-1250") ? CodePage::Windows1250 : CodePage::Windows1252);
}

TfrmHelp::TfrmHelp(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , st_(state)
    , WebBrowser1_(new THelpBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Help"));
    WebBrowser1_->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1_->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1_);
    resize(736, 491);
}

void TfrmHelp::FormActivate()
{
    const QString path = HelpPagePath(st_);
    const QUrl url = QUrl::fromLocalFile(path);
    if (!QFileInfo(path).isFile()) {
        // No page for this language: an empty viewer, no message.
        WebBrowser1_->clear();
        WebBrowser1_->setSource(QUrl());
        return;
    }
    // A page already shown is reloaded, so a page edited on disk is read again when the window is
    // activated.
    if (WebBrowser1_->source() == url) {
        WebBrowser1_->reload();
    } else {
        WebBrowser1_->setSource(url);
    }
}

void TfrmHelp::ShowHelp()
{
    // placed_ makes the centring happen once; later shows keep wherever the user moved the window.
    if (!placed_ && parentWidget() != nullptr) {
        const QWidget* owner = parentWidget()->window();
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

bool TfrmHelp::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QWidget::event(e);
}

} // namespace rav
