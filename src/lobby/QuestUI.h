// The quest screen over the dashboard: two tabs, daily and milestone, each
// listing its four quests with the count done, a bar in whole percents, the
// bonus and a claim button. A claim pays at once, through the dashboard's coin
// flight along the quest path, and closes the screen; listing the milestones
// rolls every claimed one over to its next level.
#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

struct Quest;

// One row of the list.
class Questcell : public eng::Behaviour {
 public:
  eng::Text* NameText = nullptr;
  eng::Text* ProgressText = nullptr;
  eng::Text* BonusText = nullptr;
  eng::Text* claimBtnTxt = nullptr;
  eng::Image* progressImage = nullptr;
  eng::Button* _claimBtn = nullptr;
  Quest* _quest = nullptr;

  void SetData(Quest& quest, bool isDaily, bool isEven);
  void collect();
  // The bar's fill for `done` of `target`: whole percents, 0 for a target of 0.
  static float Fill(int64_t done, int64_t target);
};

class QuestUI : public eng::Single<QuestUI> {
 public:
  static QuestUI* Inst;
  eng::Node* questParent = nullptr;
  std::vector<eng::Node*> objsList;
  eng::Button* btnDaily = nullptr;
  eng::Button* btnMileStone = nullptr;
  eng::FadingGroup* _blurBG = nullptr;
  Quest* tmp_quest = nullptr;  // the quest claimed on this visit
  bool isAnimStated = false;
  eng::Button* closeButton = nullptr;

  void Start() override;

  void onBtnClick(const std::string& str);
  // 1 shows the daily tab, 0 the milestone tab.
  void SelectButtons(int value);
  void setData();
  void onCollect(Quest& quest);
  void onCloseScreen();
  void CloseScreen();
  void ValueUpdateAlpha(float val);
  void OnAnimCompleted();
  bool DailyShown() const { return btnDaily && !btnDaily->interactable; }
  std::vector<Questcell*> Rows() const;

 private:
  bool closing_ = false;
};

namespace coinche {
// Opens the quest screen over `parent` (the dashboard); none while one is up.
void OpenQuests(eng::Node* parent);
}  // namespace coinche
