// The free-coins offer: a small dialog inviting the player to watch a
// rewarded video for coins, in two forms with the same buttons — after a
// table that cost the player coins ("You Lost Coins") and on request ("Get
// More Coins"). It only starts the video; the advertising manager credits
// the reward when the video closes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Widgets.h"
#include "platform/Single.h"
#include "state/FreeCoinsOffer.h"

class EarnFreeCoins : public eng::Single<EarnFreeCoins, FreeCoinsOffer> {
 public:
  static EarnFreeCoins* Inst;

  eng::FadingGroup* _BG = nullptr;
  eng::Text* lostTxt = nullptr;
  eng::Text* titleTxt = nullptr;
  eng::Button* freeButton = nullptr;
  eng::Button* closeButton = nullptr;

  void Start() override;

  void Init(int64_t coins) override;
  void Init2() override;
  bool Live() const override;
  void OnFreeChipsBtnClick(const std::string& str);
  void closeUI();
  void ScreenAlpha(float val);
  // The back key: closes the dialog only while it is fully shown.
  bool OnBack();
};

namespace coinche {
// Registers the dialog's template under the game state's name for it.
void RegisterEarnFreeCoins(eng::World& world);
// The lost-coins form over `parent`, for a balance change of `coins` (0 or less).
void OpenLostCoinsOffer(eng::Node* parent, int64_t coins);
}  // namespace coinche
