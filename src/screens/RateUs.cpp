/*
 * Shows the rating prompt and records that the player went on to rate. BuildRateUs wires the five
 * stars to OnStarClick and the two buttons to OnrateUsClick, which tells them apart by a string.
 * The lit stars are display only: their number is neither stored nor passed to the page that
 * opens.
 */
#include "screens/RateUs.h"

#include <ctime>

#include "platform/ScreenStack.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "screens/ShineAnimation.h"
#include "screens/UiKit.h"
#include "state/Dates.h"
#include "state/GS.h"
#include "state/Templates.h"

RateUs* RateUs::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "RateUs";
}

void RateUs::Start() {
  ui::FadeGroup(this, _blurBG, 0, 1, 0.5f);
  OnStarClick(4);  // it opens asking for five
}

// All five are repainted on each call, so a lower choice also puts stars out: 2 lights stars 0, 1
// and 2 and dims 3 and 4.
void RateUs::OnStarClick(int s) {
  for (int i = 0; i < static_cast<int>(star.size()); ++i)
    star[i]->color = i <= s ? _clr[0] : _clr[1];
  GetWorld().MarkDirty();
}

// "submit" leaves the prompt up and can be pressed again; only "close" takes it down.
void RateUs::OnrateUsClick(const std::string& str) {
  GS* gs = GS::Inst;
  if (!gs || closing_) return;
  gs->PlaySFX(0);
  if (str == "submit") {
    // The mark and its date are written and flushed before the page opens, so the record does not
    // depend on how the opening goes.
    gs->Store().SetInt(keys::kRate, 1);
    gs->Store().SetString(keys::kRateDate,
                          coinche::FormatLocalDateTime(GetWorld().clock.WallNow()));
    gs->Store().Flush();
    // The device opens web addresses and the game's own pages, never through a shell.
    gs->OpenPage(gs->getShareRateUrl());
  } else if (str == "close") {
    closing_ = true;
    GetWorld().screens.Pop(this);
    _blurBG->interactable = false;
    // Fades from the current alpha, so closing during the opening fade causes no jump.
    ui::FadeGroup(this, _blurBG, _blurBG->alpha, 0, 0.4f);
    Invoke(
        "Destroy", 0.3, [this] { GetWorld().Destroy(GetNode()); }, true);
  }
}

namespace {

eng::Node* BuildRateUs(eng::Node* parent) {
  const ui::PopupFrame f = ui::PanelPopup(
      parent, "RateUsUI",
      {"UI/panel_rate", {640, 360, 0}, {640, 440}, "Enjoying Coinche?", {0, -160, 0}, {560, 50}, 36});
  eng::Node* root = f.root;
  eng::Node* p = f.panel;
  auto* ui = root->Add<RateUs>();
  ui->_blurBG = f.group;
  eng::Text* msg =
      ui::Label(p, "Msg", "Pick your stars: Rate now opens the game's page in your browser.",
                {0, -98, 0}, {520, 70}, 24, ui::kCream);
  msg->wrap = true;
  // The x positions run from -200 to 200 in steps of 100, centred on the panel. Each lambda holds
  // its own copy of i.
  for (int i = 0; i < 5; ++i) {
    eng::Button* b =
        ui::ButtonWith(p, "Star" + std::to_string(i), "UI/star", "", {-200.f + i * 100, 6, 0},
                       {88, 88}, [ui, i] { ui->OnStarClick(i); });
    ui->star[i] = b->GetNode()->Get<eng::Image>();
  }
  ui->submitButton = ui::ButtonWith(p, "Submit", "UI/btn_gold", "Rate now", {-130, 138, 0},
                                    {230, 70}, [ui] { ui->OnrateUsClick("submit"); });
  coinche::AddShine(ui->submitButton->GetNode(), true);
  ui->closeButton = ui::ButtonWith(p, "Close", "UI/btn_grey", "Later", {130, 138, 0}, {230, 70},
                                   [ui] { ui->OnrateUsClick("close"); });
  return root;
}

}  // namespace

namespace coinche {

std::string FormatLocalDateTime(std::time_t t) {
  return dates::FormatDateTime(dates::LocalTime(t));
}

void OpenRateUs(eng::Node* parent) {
  ui::OpenPopupOnce<RateUs>(parent, GS::Inst ? GS::Inst->rateUsPrefeb : templates::kRateUs, BuildRateUs,
                            kScreenName);
}

}  // namespace coinche
