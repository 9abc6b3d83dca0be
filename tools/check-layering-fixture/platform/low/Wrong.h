#pragma once
#include <vector>
#include "low/Base.h"
#include "high/Top.h"
