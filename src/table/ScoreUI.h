// The running score of one game: four small numbers on the table and the
// full score card with one row per finished deal.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"

struct ScoreCard {
  int32_t roundNumber = 0;
  int32_t TMPusRoundPoint = 0;
  int32_t TMPthemRoundPoint = 0;
  int32_t usRoundPoint = 0;
  int32_t themRoundPoint = 0;
  int32_t usTotalPoint = 0;
  int32_t themTotalPoint = 0;
};

// One row of the score card.
class ScoreCell : public eng::Behaviour {
 public:
  eng::Text* _attackTxt = nullptr;
  eng::Text* _contractTxt = nullptr;
  eng::Text* _pointsTxt = nullptr;
  eng::Text* _resultTxt = nullptr;
  eng::Color _resultOutline;
  eng::Text* _scoreTxt = nullptr;
};

class ScoreUI : public eng::Behaviour {
 public:
  static ScoreUI* Inst;

  eng::Text* _usRoundPoint = nullptr;
  eng::Text* _themRoundPoint = nullptr;
  eng::Text* _usTotal = nullptr;
  eng::Text* _themTotal = nullptr;
  eng::FadingGroup* _fullscorecanvas = nullptr;
  eng::Node* _fullscorecard = nullptr;
  eng::Node* _scorecellParent = nullptr;
  std::string _scorePrefeb = "ScoreCell";
  eng::Node* _alertMsg = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Button* openButton = nullptr;
  ScoreCard _scoreCard;
  bool isUS = false;
  bool isRoundFinished = false;
  bool isScoreOpen = false;

  void Awake() override;
  void OnDestroy() override;

  void CopyTmpRoundPoint();
  void RoundPointUpdate(bool isUS, float _from, float _to);
  void PointUpdate(float val);
  void SetScoreCard(bool isAttack, bool Result, bool isRoundFinished);
  void OpenScoreCard();
  // Opening puts the card on the screen stack as "ScoreCard"; closing takes it off.
  void OnOpenFullScorecard(bool isOpen);
  void OnCloseBtnClick();
  void OnBtnClickSound();
  void CompleteClose();
  void AlphaUpdateScorecard(float val);
};

// "##": a whole number, with no digit for zero.
std::string FormatHashHash(float value);

namespace coinche {
// The score on the table screen: the four small numbers, the score button,
// the full score card (hidden) and the "ScoreCell" row template.
void BuildScoreUI(eng::Node* tableRoot);
}  // namespace coinche
