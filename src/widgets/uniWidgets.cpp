/*
 * Builds fonts from a preferred family with fallbacks, fills widget backgrounds, and defines a
 * label that keeps its left clicks and a pair of arrow buttons that only emit signals.
 */
#include "uniWidgets.h"

#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>

namespace rav {

QFont VerdanaFont(int pixelSize, bool bold)
{
    QFont f;
    // Families are tried in order, and the style hint picks a generic sans face when none of them
    // is installed.
    f.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    // A pixel size rather than a point size, so text takes the same number of pixels whatever the
    // screen's DPI.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont FixedFont(int pixelSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    return f;
}

void SetBackground(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    // Without auto-fill a plain QWidget does not paint its Window palette colour, so the colour
    // set above would not show.
    w->setAutoFillBackground(true);
}

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    // Accepting and returning keeps the press from reaching the parent; any other button gets
    // QLabel's own handling.
    if (e->button() == Qt::LeftButton) {
        e->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(e);
}

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // The arrows never take focus, so a click leaves the keyboard focus in the box they sit
    // beside.
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, &TUpDown::upClicked);
    connect(down_, &QToolButton::clicked, this, &TUpDown::downClicked);
}

void TUpDown::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The top arrow gets half the height rounded down and the bottom one the rest: a height of 21
    // gives 10 and 11.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace rav
