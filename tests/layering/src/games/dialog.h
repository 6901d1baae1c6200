#pragma once
#include "model/core.h"
