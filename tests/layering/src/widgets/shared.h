#pragma once
#include "games/dialog.h"
