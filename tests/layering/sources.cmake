# A small tree that breaks each layering rule once (7 violations):
# model/core.cpp includes <QWidget>, <QtGui/QColor>, widgets/shared.h and the
# window games/dialog.h; games/dialog.cpp includes mainwindow/uniMain.h;
# widgets/shared.h includes games/dialog.h; model/stray.h is not listed.
set(CORE_SOURCES model/core.cpp model/core.h)
set(WINDOW_SOURCES games/dialog.cpp games/dialog.h widgets/shared.h mainwindow/uniMain.h)
set(PROGRAM_SOURCES "")
