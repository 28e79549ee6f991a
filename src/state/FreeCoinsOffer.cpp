// Opening the free-coins offer in its get-more form. It sits apart from the
// rest of the game state: the dialog it opens calls back into the state (its
// sounds, toasts and number format), and the state itself never opens it.
#include "state/FreeCoinsOffer.h"

#include "platform/World.h"
#include "state/GS.h"

void GS::openEarnMore(eng::Node* parent) {
  eng::World& w = GetWorld();
  if (!parent || !w.HasTemplate(freeCoinPrefab)) return;
  // One offer at a time.
  if (auto* open = w.Root()->FindDeep(freeCoinPrefab))
    if (auto* offer = open->Get<FreeCoinsOffer>(); offer && offer->Live()) return;
  eng::Node* n = w.Instantiate(freeCoinPrefab, parent);
  if (auto* offer = n ? n->Get<FreeCoinsOffer>() : nullptr) offer->Init2();
}
