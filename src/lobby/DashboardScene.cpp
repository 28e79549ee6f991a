// The "Dashboard" scene's layout: the backdrop, the top bar (player, balance,
// chip bonus, exit), the three ways to play and the menu row, the markers of
// the two coin paths and the layer the coins fly in.
#include "lobby/AutoLobby.h"
#include "lobby/DashboardUI.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/AlertUI.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Scenes.h"

namespace coinche {

namespace {

// The menu row, left to right: the string each button sends and its icon.
struct MenuEntry {
  // This string is what OnDashboardBtnClick compares against, and also the key in the dashboard's
  // button list and the tail of the node names, so a change here has to be made in that method
  // too.
  const char* str;
  const char* icon;
  const char* caption;
};
// The order here is the order on screen: entry i is centred at x = 140 + 125 × i, so the first
// sits at 140 and the ninth at 1140. A further entry would land at 1265, half off the 1280-wide
// root.
constexpr MenuEntry kMenu[] = {
    {"quest", "UI/icon_quest", "Quests"},
    {"profile", "UI/icon_profile", "Profile"},
    {"setting", "UI/icon_settings", "Settings"},
    {"rules", "UI/icon_rules", "Rules"},
    {"leaderboard", "UI/icon_leaderboard", "Ranking"},
    {"share", "UI/icon_share", "Share"},
    {"rate", "UI/icon_rate", "Rate us"},
    {"moregame", "UI/icon_more", "More games"},
    {"freechip", "UI/icon_free", "Free coins"},
};

struct PlayTile {
  const char* str;
  const char* picture;
  const char* title;
  const char* subtitle;
  // Only the horizontal centre varies; the build loop puts each tile at y = 372.
  float x;
  eng::Vec2 size;
};
// The strings go to onPlayingOptionsClick, not to the menu's handler. Positions and sizes depend
// on each other: the left tile ends at 300 + 150 = 450 and the middle one starts at 640 - 170 =
// 470, which leaves a gap of 20 on either side of the larger tile.
constexpr PlayTile kTiles[] = {
    {"playtable", "UI/tile_tables", "Tables", "Pick your stake", 300, {300, 300}},
    {"classic", "UI/tile_classic", "Play Now", "Quick game to 1000", 640, {340, 340}},
    {"privatetable", "UI/tile_private", "Private Table", "Set your own stake", 980, {300, 300}},
};

// Adds four small nodes numbered 0 to 3 and stores them in path order. They carry no picture:
// DashboardUI::BuildPath reads their world positions in Start, so they must be in place by then.
void Markers(eng::Node* parent, const char* name, std::array<eng::Node*, 4>& out,
             const std::array<eng::Vec3, 4>& at) {
  for (int i = 0; i < 4; ++i) {
    eng::Node* m = parent->AddChild(std::string(name) + std::to_string(i));
    m->localPosition = at[i];
    m->size = {4, 4};
    out[i] = m;
  }
}

void BuildDashboard(eng::World& w, bool leaveEndsRun) {
  if (leaveEndsRun) {
    // A run started at a table ends when the player leaves it.
    w.Quit(0);
    // Nothing is built on this way out, so the scene gets no DashboardUI at all.
    return;
  }
  // The dashboard's own Start may open the sign-in alert, so the template is registered before the
  // component is added.
  RegisterAlertTemplate(w);
  eng::Node* root = w.CreateNode("Dashboard");
  // With the pivot in the corner, children are placed in screen units from the top left, y growing
  // downwards: {640, 360} is the centre of the 1280 × 720 view.
  root->pivot = {0, 0};
  root->size = {1280, 720};
  ui::Picture(root, "Background", "UI/lobby_bg", {640, 360, 0}, {1280, 720})->raycastTarget = false;
  // Added first so that the button callbacks below can capture it. Its widget fields are filled in
  // as the layout goes on; Awake uses none of them, while Start reads them and the path markers.
  auto* dash = root->Add<DashboardUI>();

  // Top bar: avatar, name, balance; the chip bonus; the exit.
  ui::Picture(root, "TopBar", "UI/topbar", {640, 52, 0}, {1280, 104})->raycastTarget = false;
  ui::Picture(root, "Frame", "UI/portrait_frame", {66, 52, 0}, {86, 86});
  // Left without a picture, as the name and the balance are left without text: SetuserDetail fills
  // in all three.
  dash->profilePic = ui::Picture(root, "Avatar", "", {66, 52, 0}, {72, 72});
  dash->userName =
      ui::Label(root, "Name", "", {230, 32, 0}, {220, 32}, 26, eng::Color::White(), true);
  dash->userName->align = eng::Text::Align::Left;
  ui::Picture(root, "BalancePlate", "UI/seat_panel", {236, 72, 0}, {236, 40});
  ui::Picture(root, "BalanceCoin", "UI/coin", {138, 72, 0}, {34, 34});
  dash->userChip = ui::Label(root, "Balance", "", {246, 72, 0}, {180, 32}, 26, ui::kGold, true);
  dash->userChip->align = eng::Text::Align::Left;
  // Signing in to the games service (the saved game, the ranking), at hand until done.
  dash->signInButton = ui::ButtonWith(root, "SignIn", "UI/option_pill", "", {420, 52, 0}, {118, 42},
                                      [dash] { dash->GPlusAuth(); });
  ui::Picture(dash->signInButton->GetNode(), "Icon", "UI/icon_games", {-38, 0, 0}, {28, 28})
      ->raycastTarget = false;
  ui::Label(dash->signInButton->GetNode(), "Caption", "Sign in", {14, 0, 0}, {76, 30}, 18,
            eng::Color::White(), true)
      ->raycastTarget = false;
  ui::Label(root, "Title", "COINCHE", {640, 50, 0}, {420, 70}, 52, ui::kGold, true)
      ->outlineColor = {0.35f, 0.2f, 0.02f, 1};

  ui::Picture(root, "BonusPlate", "UI/seat_panel", {1060, 52, 0}, {140, 44});
  eng::Image* glow =
      ui::Picture(root, "BonusGlow", "UI/glow", {930, 52, 0}, {200, 170}, {1.f, 0.85f, 0.3f, 1.f});
  glow->raycastTarget = false;
  dash->glowObj = glow->GetNode();
  // A child of the glow, so switching the glow switches this label too. Its x of 130 counts from
  // the glow's 930, which puts it at 1060, the place of the countdown text; ShowMagicTimers
  // empties that text when the bonus is ready.
  ui::Label(dash->glowObj, "Ready", "Collect!", {130, 2, 0}, {130, 36}, 28, ui::kGold, true);
  dash->glowObj->SetActive(false);
  dash->bonusSprite = {w.resources.Load("UI/bonus_wait"), w.resources.Load("UI/bonus_ready")};
  dash->bonusBtn = ui::ButtonWith(root, "Bonus", "", "", {930, 50, 0}, {96, 96},
                                  [dash] { dash->OnDashboardBtnClick("bonus"); });
  dash->bonusImg = dash->bonusBtn->GetNode()->Get<eng::Image>();
  dash->bonusImg->picture = dash->bonusSprite[0];
  // Starts locked, with the waiting picture; ShowHideCollectBonus unlocks it once the countdown
  // has run out.
  dash->bonusBtn->interactable = false;
  dash->bonus_txt =
      ui::Label(root, "BonusTime", "", {1060, 52, 0}, {130, 36}, 28, eng::Color::White(), true);
  // The bonus button is not in kMenu, so it joins the list by hand.
  dash->buttons.push_back({"bonus", dash->bonusBtn});

  dash->exitButton = ui::ButtonWith(root, "Exit", "UI/btn_round", "", {1226, 52, 0}, {68, 68},
                                    [dash] { dash->ExitGame(); });
  ui::Picture(dash->exitButton->GetNode(), "Icon", "UI/icon_exit", {0, -2, 0}, {40, 40})
      ->raycastTarget = false;

  // The ways to play.
  for (const PlayTile& t : kTiles) {
    // The callback keeps its own copy of the string, as it runs long after this loop has ended.
    const std::string str = t.str;
    eng::Button* b =
        ui::ButtonWith(root, std::string("Play_") + t.str, t.picture, "", {t.x, 372, 0}, t.size,
                       [dash, str] { dash->onPlayingOptionsClick(str); });
    // Both captions are measured up from the tile's lower edge, so they keep their distance from
    // it at either size: the title of a 340 tile sits 170 - 70 = 100 below the centre, that of a
    // 300 tile 80 below.
    const float h = t.size.y;
    eng::Text* title =
        ui::Label(b->GetNode(), "Caption", t.title, {0, h * 0.5f - 70, 0}, {t.size.x - 20, 48},
                  t.size.x > 320 ? 40.f : 34.f, eng::Color::White(), true);
    title->raycastTarget = false;
    eng::Text* sub = ui::Label(b->GetNode(), "Sub", t.subtitle, {0, h * 0.5f - 34, 0},
                               {t.size.x - 20, 28}, 20, ui::kCream);
    sub->raycastTarget = false;
    dash->buttons.push_back({t.str, b});
  }

  // The menu row.
  const float x0 = 140, dx = 125;
  for (int i = 0; i < static_cast<int>(std::size(kMenu)); ++i) {
    const MenuEntry& m = kMenu[i];
    const std::string str = m.str;
    eng::Button* b = ui::ButtonWith(root, std::string("Menu_") + m.str, "UI/btn_round", "",
                                    {x0 + dx * i, 640, 0}, {78, 78},
                                    [dash, str] { dash->OnDashboardBtnClick(str); });
    ui::Picture(b->GetNode(), "Icon", m.icon, {0, -2, 0}, {44, 44})->raycastTarget = false;
    ui::Label(root, std::string("Label_") + m.str, m.caption, {x0 + dx * i, 696, 0}, {124, 26}, 18,
              ui::kCream, true);
    dash->buttons.push_back({m.str, b});
    // The badge belongs to the quest button alone. UpdateQuestNotification hides it through the
    // parent of the count label, so the label must stay a direct child of the badge.
    if (str == "quest") {
      eng::Image* badge =
          ui::Picture(b->GetNode(), "Badge", "", {28, -28, 0}, {32, 32}, {0.88f, 0.16f, 0.14f, 1});
      // Half of the 32-unit side, which makes the square a disc.
      badge->cornerRadius = 16;
      badge->raycastTarget = false;
      dash->questCountTxt = ui::Label(badge->GetNode(), "Count", "", {0, 0, 0}, {32, 32}, 18,
                                      eng::Color::White(), true);
    }
  }

  // Coin paths: from the bonus button, and from the quest button, curving up into the balance.
  Markers(root, "BonusPath", dash->_curvebonusRef,
          {{{930, 60, 0}, {820, 260, 0}, {420, 230, 0}, {160, 72, 0}}});
  // Both paths end at {160, 72}, on the balance plate; this one starts beside the quest button,
  // the first of the menu row at {140, 640}.
  Markers(root, "QuestPath", dash->_curvequestRef,
          {{{140, 630, 0}, {420, 470, 0}, {60, 260, 0}, {160, 72, 0}}});
  dash->collectParent = root->AddChild("Collect");
  dash->collectParent->pivot = {0, 0};

  // The back key presses the exit button instead of calling ExitGame itself, so both ways out
  // share one route.
  w.screens.PushScreen(
      "Dashboard", dash, [dash, &w] { return eng::PressLikeFinger(w, dash->exitButton); }, root);
  // Comes last, when the button list is complete.
  AttachDashboardAutoplay(dash);
}

}  // namespace

void RegisterDashboardScene(eng::World& world, bool leaveEndsRun) {
  // The flag is captured by value because the builder runs later, when the scene is loaded and
  // this function has returned.
  world.RegisterScene(scenes::kDashboard,
                      [leaveEndsRun](eng::World& w) { BuildDashboard(w, leaveEndsRun); });
}

}  // namespace coinche
