#include "dialog.h"
#include "mainwindow/uniMain.h"
