#include "app/Boot.h"

#include <filesystem>
#include <chrono>

#include "lobby/AutoLobby.h"
#include "lobby/DashboardUI.h"
#include "lobby/EarnFreeCoins.h"
#include "lobby/LoginUI.h"
#include "lobby/TimerController.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "quests/QuestManager.h"
#include "screens/HelpUI.h"
#include "screens/Preloader.h"
#include "screens/SettingUI.h"
#include "services/AdAutoplay.h"
#include "services/AdmobManagar.h"
#include "services/AnalyticsInit.h"
#include "services/LeaderboardManager.h"
#include "services/NetworkCheck.h"
#include "state/GS.h"
#include "state/GameLog.h"
#include "state/Scenes.h"
#include "table/PlayUI.h"

namespace coinche {

namespace {

void RegisterScenes(eng::World& world, bool tableStart) {
  RegisterSplashScene(world);
  RegisterDashboardScene(world, tableStart);
  RegisterPlayScene(world);
}

// Starts the table once every long-lived object has run its start-up.
class TableLauncher : public eng::Behaviour {
 public:
  explicit TableLauncher(std::function<void()> seated) : seated_(std::move(seated)) {}
  void Start() override {
    GS* gs = GS::Inst;
    if (!gs) return;
    // The lobby never launches a table the player cannot pay; a table asked
    // for on the command line gets the same check, or the balance would go
    // below zero and be saved so.
    if (gs->myProfile.chip < Run().stake) {
      gs->launchError = "You do not have enough coins to PLAY!";
      eng::log::Error("cannot sit at a table with a stake of " + std::to_string(Run().stake) +
                      " holding " + std::to_string(gs->myProfile.chip) + " coins");
      gs->ShowToastMsg(gs->launchError, 2);
      GetWorld().Quit(1);
      return;
    }
    gs->_tableInfo.scorePoint = Run().target;
    gs->LoadGameWithTableInfo(Run().stake);
    if (!gs->launchError.empty())
      GetWorld().Quit(1);
    else if (seated_)
      seated_();
  }

 private:
  std::function<void()> seated_;
};

}  // namespace

::GSAssets LoadGSAssets(eng::World& w) {
  ::GSAssets a;
  auto& r = w.resources;
  a.gameIcon = r.Load("UI/icon");
  a.clips = {r.LoadClip("Sounds/button"), r.LoadClip("Sounds/turn"), r.LoadClip("Sounds/coins")};
  const char* suits[4] = {"L", "K", "S", "F"};
  for (int i = 0; i < 4; ++i) a.TrumpSprites[i] = r.Load(std::string("UI/trump_") + suits[i]);
  a.BaseXmlFile = r.LoadText("robots.json");
  a._shareTxt = "Play Coinche with me: bid, coinche and take every trick!";
  // The desktop has no store: the game's own pages, installed with its
  // assets, stand for its store page and its maker's.
  a.androidAppLink = PageLink(w, "about.html#rate");
  a.moreGamesLink = PageLink(w, "about.html#games");
  return a;
}

std::string PageLink(eng::World& w, const std::string& page) {
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::absolute(w.resources.Root(), ec);
  return "file://" + (root / "pages" / page).string();
}

void Boot(eng::World& world, Services& services, const RunOptions& options,
          std::function<void()> seated) {
  Run() = options;
  RegisterScenes(world, options.tableStart);
  // The rules screen's "play now" is quick play, from the dashboard it was opened on.
  HelpUI::PlayNow = [] {
    if (DashboardUI::Inst) DashboardUI::Inst->PlayGAME();
  };
  // The long-lived objects, GS first; each manager gets its services here.
  eng::Node* keep = world.CreateNode("GS");
  auto* gs = keep->Add<GS>(LoadGSAssets(world));
  // Known from the start, so that the table offers its settings button.
  RegisterSettingUI(world);
  RegisterEarnFreeCoins(world);
  world.CreateNode("TimerController")->Add<TimerController>();
  gs->analytics = world.CreateNode("AnalyticsInit")->Add<AnalyticsInit>(services.analytics);
  // The game log's one writer, listening before anything can happen.
  eng::Node* log = world.CreateNode("GameLog");
  world.KeepAcrossScenes(log);
  log->Add<GameLogWriter>()->Listen(gs->wallet);
  auto* quests = world.CreateNode("QuestManager")->Add<QuestManager>();
  Preloader* busy = coinche::CreatePreloader(world);
  services.gamesService.now = [&world] { return world.clock.WallNow(); };
  auto* games =
      world.CreateNode("LeaderboardManager")->Add<LeaderboardManager>(services.gamesService);
  // A replay shows a past game as it was played: no ads come between its tricks.
  IAdvertisingManager* advertising = gs->hooks.advertising;
  services.advertising.clickUrl = PageLink(world, "about.html");
  if (!options.replay) {
    eng::Node* ads = world.CreateNode("AdmobManagar");
    world.KeepAcrossScenes(ads);
    advertising = ads->Add<AdmobManagar>(services.advertising);
    coinche::AttachAdAutoplay(world);
  }
  gs->hooks = {games, advertising, quests, busy};
  // Probing is asked for by giving an address; without one nothing is sent.
  if (!options.probeUrl.empty()) {
    eng::Node* probe = world.CreateNode("NetworkCheck");
    world.KeepAcrossScenes(probe);
    auto* check = probe->Add<NetworkCheck>(services.web, options.probeUrl, false);
    if (options.headless)
      check->machineSeconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      };
  }
  world.onSuspend = [] { SaveEverything(); };
  // A run opens at the splash, or, asked on the command line, straight at a table.
  if (options.tableStart)
    world.CreateNode("TableLauncher")->Add<TableLauncher>(std::move(seated));
  else
    world.LoadScene(scenes::kSplash);
}

void SaveEverything() {
  if (!GS::Inst) return;
  GS::Inst->updatePrefsData(false);
  if (QuestManager::Inst) QuestManager::Inst->SaveData();
}

}  // namespace coinche
