// The games service's own view, over the dashboard (or the table): the
// leaderboard tab shows the player's best and latest reported balance, the
// achievements tab the five achievements with their progress in games won
// and whether each is unlocked.
#pragma once
#include <array>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"
#include "state/GamesBoard.h"

class LeaderboardUI : public eng::Single<LeaderboardUI> {
 public:
  static LeaderboardUI* Inst;
  struct Row {
    eng::Image* medal = nullptr;
    eng::Node* lock = nullptr;
    eng::Text* name = nullptr;
    eng::Text* goal = nullptr;
    eng::Image* bar = nullptr;
    eng::Text* progress = nullptr;
    eng::Text* state = nullptr;
  };

  eng::FadingGroup* _blurBG = nullptr;
  eng::Button* boardTab = nullptr;
  eng::Button* achievementsTab = nullptr;
  eng::Node* boardPage = nullptr;
  eng::Node* achievementsPage = nullptr;
  eng::Image* avatar = nullptr;
  eng::Text* playerName = nullptr;
  eng::Text* bestText = nullptr;
  eng::Text* bestWhen = nullptr;
  eng::Text* latestText = nullptr;
  eng::Text* latestWhen = nullptr;
  eng::Text* emptyText = nullptr;
  std::array<Row, 5> rows{};
  eng::Button* closeButton = nullptr;
  const IGamesBoard* board = nullptr;
  std::string boardId;

  void Start() override;
  // 0 the leaderboard, 1 the achievements.
  void ShowTab(int tab);
  int TabShown() const { return achievementsPage && achievementsPage->ActiveSelf() ? 1 : 0; }
  void Refresh();
  void onCloseScreen();

  // The five achievements in order: id, name, and the games won that earn it.
  struct AchievementInfo {
    const char* id;
    const char* name;
    int wins;
  };
  static const std::array<AchievementInfo, 5>& Achievements();

 private:
  bool closing_ = false;
};

namespace coinche {
// Opens the view over `parent`; none while one is up.
LeaderboardUI* OpenLeaderboard(eng::Node* parent, const IGamesBoard& board,
                               const std::string& boardId);
}  // namespace coinche
