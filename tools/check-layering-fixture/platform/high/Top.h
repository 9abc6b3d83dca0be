#pragma once
#include "low/Base.h"
#include "high/Shared.h"
