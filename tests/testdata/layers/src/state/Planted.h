// A state file reaching up into the lobby: the layering check must refuse it.
#pragma once
#include "platform/Node.h"
#include "lobby/DashboardUI.h"
