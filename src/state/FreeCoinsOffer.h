// The free-coins offer as the game state sees it: the dialog itself lives in
// the lobby and registers its template; the game state opens it by name and
// fills it in through these two forms.
#pragma once
#include <cstdint>

#include "platform/Node.h"

class FreeCoinsOffer : public eng::Behaviour {
 public:
  // The lost-coins form: `coins` is the change of the balance over the last table (0 or less).
  virtual void Init(int64_t coins) = 0;
  // The get-more form.
  virtual void Init2() = 0;
  // Whether a dialog is open and not yet removed.
  virtual bool Live() const = 0;
};
