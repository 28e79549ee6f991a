// The templates of the hand's views: the card, the flying label and the
// stake coin. Registered with the table screen.
#pragma once
#include "platform/World.h"

namespace coinche {
// Registers "CardCell", "TurnLabel" and "Coin".
void RegisterHandTemplates(eng::World& world);
}  // namespace coinche
