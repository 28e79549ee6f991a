// A lobby file reaching down: allowed.
#pragma once
#include "state/GS.h"
#include "screens/UiKit.h"
