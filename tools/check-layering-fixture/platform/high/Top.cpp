#include "high/Top.h"
#include "Top.h"
#include "shell/Screen.h"
