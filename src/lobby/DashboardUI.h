// The dashboard: the main menu between the splash and the tables. It shows
// the player's avatar, name and balance, the chip bonus with its countdown
// (the countdown itself runs in TimerController) and the quest badge; it
// routes every menu button and the three ways to play; and it shows the
// coins the wallet credits while it is up (the chip bonus, a quest's bonus)
// arriving on its balance. Inst is set only while the dashboard scene is up:
// other code tests it before calling in.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Notice.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

namespace eng {
class World;
}

class DashboardUI : public eng::Single<DashboardUI> {
 public:
  static DashboardUI* Inst;
  static constexpr int kFlyingCoins = 14;
  static constexpr int kPathPoints = 20;

  eng::Image* profilePic = nullptr;
  eng::Text* userName = nullptr;
  eng::Text* userChip = nullptr;
  eng::Text* bonus_txt = nullptr;
  eng::Node* collectParent = nullptr;
  std::array<const eng::Picture*, 2> bonusSprite{};  // 0 waiting, 1 ready
  eng::Image* bonusImg = nullptr;
  eng::Node* glowObj = nullptr;
  eng::Button* bonusBtn = nullptr;
  eng::Text* questCountTxt = nullptr;
  bool isopen = false;
  std::array<eng::Node*, 4> _curvebonusRef{};
  std::array<eng::Node*, 4> _curvequestRef{};
  std::vector<eng::Vec3> _bonuspath, _questpath;
  // The buttons by the string they send, for the back key and the autoplayer.
  std::vector<std::pair<std::string, eng::Button*>> buttons;
  eng::Button* exitButton = nullptr;
  eng::Button* signInButton = nullptr;  // bound to GPlusAuth; shown while not signed in

  void Awake() override;
  void Start() override;

  void SetuserDetail();
  void UpdateQuestNotification();
  void ShowMagicTimers();
  void ShowHideCollectBonus(bool isShow);
  void onCollectChip();
  // The bonus button back in its waiting look; the timer calls it when the next interval starts.
  void ChangeStoreChipFade();
  void OnDashboardBtnClick(const std::string& str);
  void onPlayingOptionsClick(const std::string& str);
  void PlayGAME();
  int fetchAutoassignChipToPlay() const;
  // Credits `chip` coins at once (stored and logged under `reason`) and shows
  // them arriving: the balance counts up and coins fly along `path`.
  void PathAnimation(int64_t chip, const std::vector<eng::Vec3>& path, bool isMoreCoin,
                     const std::string& reason);
  // Shows coins already credited arriving, the balance counting from `from` to `to`.
  void ShowCredit(int64_t chip, int64_t from, int64_t to, const std::vector<eng::Vec3>& path,
                  bool isMoreCoin);
  void CollectValueUpdate(float val);
  void ShowToastDASHBOARD(int64_t coins, float wait);
  void FreshInstall();
  void GPlusAuth();
  // Leaves the game from the menu, everything saved.
  void ExitGame();

  eng::Button* ButtonFor(const std::string& str) const;
  // The pop-up this dashboard opened and that is still up, if any.
  bool PopupOpen() const { return static_cast<bool>(popup_); }

 private:
  eng::Task ChipAnimations(int64_t coins, std::vector<eng::Vec3> path, bool isMoreCoin);
  void FinishRotate(eng::Node* coin);
  std::vector<eng::Vec3> BuildPath(const std::array<eng::Node*, 4>& markers) const;
  void OpenOnce(eng::Node* opened);
  // Runs a screen's Open function on this dashboard and remembers the pop-up it adds.
  eng::Node* OpenedBy(const std::function<void()>& open);
  void NotEnoughCoins(const std::string& firstSentence);
  void ReturnFromTable();
  eng::Ref<eng::Node> popup_;
  eng::Subscription questSub_;
  eng::Subscription profileSub_;    // the profile edited or restored
  eng::Subscription walletSub_;     // the bonus and the quests' coins arriving
  eng::Subscription countdownSub_;  // the chip bonus countdown
  eng::Subscription intervalSub_;   // the next bonus interval begins
};

namespace coinche {
// Registers the "Dashboard" scene; `leaveEndsRun` makes it end the run
// instead (a run started straight at a table ends when the player leaves it).
void RegisterDashboardScene(eng::World& world, bool leaveEndsRun);
}  // namespace coinche
