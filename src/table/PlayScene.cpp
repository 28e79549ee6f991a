// The "Play" scene: the felt, the four seats around it (seat 0 at the
// bottom, 1 on the right, 2 at the top, 3 on the left — play runs
// counter-clockwise), the pot, the containers of the deal and the trick,
// and the screen's buttons.
#include <array>

#include "hand/AutoAuction.h"
#include "hand/DistributUI.h"
#include "hand/HandTemplates.h"
#include "hand/UserOptions.h"
#include "hand/Views.h"
#include "platform/World.h"
#include "screens/AlertUI.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Scenes.h"
#include "table/AuctionRecap.h"
#include "table/HintUI.h"
#include "table/LastTrickUI.h"
#include "table/AutoPlay.h"
#include "table/PlayUI.h"
#include "table/ScoreUI.h"
#include "table/WinUI.h"

namespace coinche {

namespace {

struct SeatLayout {
  eng::Vec3 position;   // the portrait's centre
  eng::Vec3 bubble;     // speech bubble, relative to the portrait
  eng::Vec3 badges;     // contract badge, relative to the portrait
  CardPlacement card;   // where the seat's card lies in a trick
};

constexpr float kToastY = 510;

const SeatLayout kSeats[4] = {
    {{118, 596, 0}, {190, -44, 0}, {0, -86, 0}, {{640, 410, 0}, 0}},
    {{1168, 318, 0}, {-190, -40, 0}, {0, -86, 0}, {{738, 330, 0}, -10}},
    {{640, 74, 0}, {190, 0, 0}, {-150, 0, 0}, {{640, 250, 0}, 6}},
    {{112, 318, 0}, {190, -40, 0}, {0, -86, 0}, {{542, 330, 0}, 10}},
};

HUDPlayer* BuildSeat(eng::Node* table, int k) {
  const SeatLayout& L = kSeats[k];
  eng::Node* seat = table->AddChild("Seat" + std::to_string(k));
  seat->localPosition = L.position;
  auto* hud = seat->Add<HUDPlayer>();
  hud->seat = k;

  // The turn marker: a wide golden halo with a brighter core, plain to see at a glance.
  eng::Image* glow = ui::Picture(seat, "Glow", "UI/glow", {0, 0, 0}, {250, 250}, {1.f, 0.8f, 0.2f, 1.f});
  glow->raycastTarget = false;
  eng::Image* ring = ui::Picture(glow->GetNode(), "Ring", "", {0, 0, 0}, {124, 124}, {1.f, 0.86f, 0.32f, 1.f});
  ring->cornerRadius = 62;
  ring->raycastTarget = false;
  glow->GetNode()->SetActive(false);
  hud->_playerGlowObj = glow->GetNode();

  ui::Picture(seat, "Frame", "UI/portrait_frame", {0, 0, 0}, {106, 106});
  hud->_playerDP = ui::Picture(seat, "Portrait", "", {0, 0, 0}, {90, 90});

  ui::Picture(seat, "Plate", "UI/seat_panel", {0, 76, 0}, {188, 64});
  hud->_playerName = ui::Label(seat, "Name", "", {0, 62, 0}, {180, 28}, 21, eng::Color::White(), true);
  ui::Picture(seat, "ChipIcon", "UI/coin", {-58, 90, 0}, {20, 20});
  hud->_playerChips = ui::Label(seat, "Chips", "", {8, 90, 0}, {130, 24}, 19, ui::kGold, true);

  eng::Image* dealer = ui::Picture(seat, "DealerTag", "UI/badge_dealer", {42, -40, 0}, {40, 40});
  dealer->GetNode()->localScale = {0, 0, 0};
  hud->_dealerTag = dealer->GetNode();

  eng::Image* contract = ui::Picture(seat, "Contract", "UI/badge_contract", L.badges, {110, 44});
  hud->contractObj = contract->GetNode();
  hud->_makerImg = ui::Picture(hud->contractObj, "Trump", "", {-30, 0, 0}, {34, 34});
  hud->contrctTxt = ui::Label(hud->contractObj, "Value", "", {16, 0, 0}, {64, 36}, 24, {0.15f, 0.1f, 0.05f, 1}, true);
  hud->contrctTxt->shadowColor = {0, 0, 0, 0};
  // A coinched contract plays for twice the stakes, a surcoinched one for four times.
  eng::Image* chip = ui::Picture(hud->contractObj, "Multiplier", "", {60, -18, 0}, {44, 28}, {0.78f, 0.12f, 0.12f, 1});
  chip->cornerRadius = 14;
  chip->raycastTarget = false;
  hud->_multiplierChip = chip->GetNode();
  hud->_multiplierTxt = ui::Label(hud->_multiplierChip, "Times", "", {0, -1, 0}, {44, 26}, 18, eng::Color::White(), true);
  hud->_multiplierChip->SetActive(false);
  hud->contractObj->SetActive(false);

  eng::Image* coinche = ui::Picture(seat, "Coinche", "UI/badge_coinche", {-42, -40, 0}, {42, 42});
  coinche->GetNode()->localScale = {0, 0, 0};
  hud->_coincheLbl = coinche->GetNode();
  hud->_coincheTxt = ui::Label(hud->_coincheLbl, "Text", "C", {0, 0, 0}, {42, 42}, 18, eng::Color::White(), true);

  eng::Node* bubble = seat->AddChild("Bubble");
  bubble->localPosition = L.bubble;
  bubble->localScale = {0, 0, 0};
  bubble->size = {180, 70};
  auto* tip = bubble->Add<ToolTipMsg>();
  eng::Image* rect = ui::Picture(bubble, "Rect", "UI/bubble", {0, 0, 0}, {180, 64});
  tip->_toolrect = rect->GetNode();
  tip->msg = ui::Label(bubble, "Msg", "", {0, -2, 0}, {260, 40}, 23, {0.12f, 0.12f, 0.16f, 1}, true);
  tip->msg->shadowColor = {0, 0, 0, 0};
  hud->_playerTooltip = tip;
  return hud;
}

void BuildPlay(eng::World& w) {
  eng::Node* table = w.CreateNode("Play");
  table->pivot = {0, 0};
  table->size = {1280, 720};

  eng::Image* felt = ui::Picture(table, "Felt", "UI/felt", {640, 360, 0}, {1280, 720});
  felt->raycastTarget = false;

  auto* play = table->Add<PlayUI>();
  for (int k = 0; k < 4; ++k) play->_players[k] = BuildSeat(table, k);

  // The pot: coins fly here at the first deal.
  eng::Image* pot = ui::Picture(table, "Pot", "UI/pot", {430, 168, 0}, {74, 74});
  play->betCoinRef = pot->GetNode();
  ui::Picture(table, "PotPlate", "UI/seat_panel", {430, 226, 0}, {150, 40});
  play->TableBootvalue = ui::Label(table, "PotValue", "", {430, 226, 0}, {140, 34}, 24, ui::kGold, true);
  ui::Label(table, "PotCaption", "Pot", {430, 256, 0}, {100, 22}, 17, {1.f, 0.97f, 0.88f, 0.8f}, true);

  // Containers of the deal; order is drawing order.
  eng::Node* deck = table->AddChild("Deck");
  deck->localPosition = {640, 330, 0};
  deck->localScale = {0, 0, 0};
  ui::Picture(deck, "Shadow", "UI/shadow", {4, 6, 0}, {110, 150});
  ui::Picture(deck, "Back", "UI/card_back", {0, 0, 0}, {100, 140});

  // The winning card's halo lies under the trick, its player's name above it.
  eng::Image* halo = ui::Picture(table, "WinnerMark", "UI/glow", {0, 0, 0}, {210, 250}, {1.f, 0.84f, 0.3f, 1});
  halo->raycastTarget = false;
  halo->GetNode()->SetActive(false);

  eng::Node* trick = table->AddChild("Trick");
  trick->pivot = {0, 0};

  eng::Image* winnerTag = ui::Picture(table, "WinnerTag", "UI/seat_panel", {0, 0, 0}, {118, 32});
  winnerTag->raycastTarget = false;
  eng::Text* winnerName = ui::Label(winnerTag->GetNode(), "Name", "", {0, 0, 0}, {112, 28}, 18, {1.f, 0.84f, 0.3f, 1}, true);
  winnerName->raycastTarget = false;
  winnerTag->GetNode()->SetActive(false);

  eng::Node* temp = table->AddChild("Temp");
  temp->localPosition = {640, 330, 0};

  auto* distribut = table->Add<DistributUI>();
  distribut->screen = play;
  // The table plays the seating its launch built.
  play->seating = distribut->seating = GS::Inst ? &GS::Inst->seating : nullptr;
  distribut->_factor = 96.f;
  eng::Node* hand = table->AddChild("Hand");
  hand->localPosition = {640 - 4 * distribut->_factor, 640, 0};
  distribut->UserCardParent = hand;
  distribut->DeckcardParent = trick;
  distribut->TempCardParent = temp;
  distribut->DeckRef = deck;
  distribut->WinnerMark = halo->GetNode();
  distribut->WinnerTag = winnerTag->GetNode();
  distribut->WinnerName = winnerName;
  for (int k = 0; k < 4; ++k) distribut->deckCardRef[k] = kSeats[k].card;

  // The outcome of a deal on a cream card in the middle of the felt, so its
  // coloured numbers read at a glance.
  eng::Image* plate = ui::Picture(table, "CenterText", "", {640, 330, 0}, {640, 170}, {0.99f, 0.97f, 0.91f, 0.96f});
  plate->cornerRadius = 26;
  plate->raycastTarget = false;
  eng::Node* centerNode = plate->GetNode();
  auto* center = centerNode->Add<eng::Text>();
  center->fontSize = 34;
  center->bold = true;
  center->color = {0.36f, 0.31f, 0.25f, 1};  // warm grey, so black and blue numbers stand out
  centerNode->localScale = {1, 0, 1};
  distribut->_centerText = center;

  // The belote and capot ribbons fly above the trick and the hand.
  distribut->LabelParent = table->AddChild("Ribbons");
  distribut->LabelParent->pivot = {0, 0};

  eng::Node* options = table->AddChild("Options");
  options->localPosition = {640, 452, 0};
  play->optionParent = options;

  // Screen buttons.
  eng::Button* back = ui::ButtonWith(table, "Back", "UI/btn_round", "", {48, 42, 0}, {64, 64},
                                     [play] { play->onPlayingScreenButtonclick("back"); });
  ui::Picture(back->GetNode(), "Icon", "UI/icon_back", {0, 0, 0}, {36, 36})->raycastTarget = false;
  eng::Button* settings = ui::ButtonWith(table, "Setting", "UI/btn_round", "", {1232, 42, 0}, {64, 64},
                                         [play] { play->onPlayingScreenButtonclick("setting"); });
  ui::Picture(settings->GetNode(), "Icon", "UI/icon_settings", {0, 0, 0}, {36, 36})->raycastTarget = false;
  // A button that opens nothing is not offered.
  settings->GetNode()->SetActive(GS::Inst && w.HasTemplate(GS::Inst->settingPrefeb));

  std::array<eng::Vec3, 4> places;
  std::array<float, 4> turns;
  for (int k = 0; k < 4; ++k) {
    places[k] = kSeats[k].card.position;
    turns[k] = kSeats[k].card.rotation;
  }
  BuildAuctionRecap(table);
  BuildLastTrick(table, places, turns);
  BuildHint(table);
  // Toasts go between the trick and the hand, clear of both.
  w.toastY = kToastY;

  BuildScoreUI(table);
  AttachPlayAutoplay(table);
  // The points the game is played to, in the score panel's free corner.
  play->TargetText = ui::Label(table, "Target", "", {174, 29, 0}, {92, 22}, 16, ui::kGold, true);
  // The deal's rules, under the score panel's buttons.
  play->rulesText = ui::Label(table, "Rules", "", {190, 170, 0}, {140, 20}, 15, ui::kCream, true);
  BuildWinUI(table);
  AttachAuctionAutoplay(table);
}

}  // namespace

void RegisterPlayScene(eng::World& world) {
  RegisterAlertTemplate(world);
  RegisterHandTemplates(world);
  RegisterAuctionTemplates(world);
  world.RegisterScene(scenes::kPlay, BuildPlay);
}

}  // namespace coinche
