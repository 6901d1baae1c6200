#include "core.h"
#include "model/core.h"
#include "widgets/shared.h"
#include "games/dialog.h"
#include <QString>
#include <QWidget>
#include <QtGui/QColor>
