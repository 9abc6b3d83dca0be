#pragma once
#include "lib/Lib.h"
#include "high/Top.h"
#include "generated/NotThere.h"
