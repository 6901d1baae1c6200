#pragma once
#include "games/dialog.h"
#include "widgets/shared.h"
