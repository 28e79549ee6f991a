// The running score of one game as the table's model holds it: four small
// numbers on the table and the full score card with one row per finished
// deal, every deal of the game, scrolled when they do not all fit. A tap on a
// row opens how that deal was scored: card points, last trick, belote, capot,
// the contract and its multiplier.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "rules/TableModel.h"
#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"
#include "state/Templates.h"

// One row of the score card.
class ScoreCell : public eng::Behaviour {
 public:
  eng::Text* _attackTxt = nullptr;
  eng::Text* _contractTxt = nullptr;
  eng::Text* _pointsTxt = nullptr;
  eng::Text* _resultTxt = nullptr;
  eng::Color _resultOutline;
  eng::Text* _scoreTxt = nullptr;
  int rowIndex = -1;  // the deal it shows, in the table's rows
};

// How one deal was scored, laid over the card while a row is tapped.
struct ScoreBreakdownView {
  eng::Node* root = nullptr;
  eng::Text* title = nullptr;
  // Lines by side: card points, last trick, belote, capot, the points column.
  std::array<std::array<eng::Text*, 2>, 5> sides{};
  eng::Text* contract = nullptr;
  eng::Text* multiplier = nullptr;
  std::array<eng::Text*, 2> score{};
};

class ScoreUI : public eng::Single<ScoreUI> {
 public:
  static ScoreUI* Inst;

  eng::Text* _usRoundPoint = nullptr;
  eng::Text* _themRoundPoint = nullptr;
  eng::Text* _usTotal = nullptr;
  eng::Text* _themTotal = nullptr;
  eng::FadingGroup* _fullscorecanvas = nullptr;
  eng::Node* _fullscorecard = nullptr;
  eng::Node* _scorecellParent = nullptr;
  std::string _scorePrefeb = templates::kScoreCell;
  eng::Node* _alertMsg = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Button* openButton = nullptr;
  eng::ScrollBar* _scrollBar = nullptr;
  bool isUS = false;
  bool isRoundFinished = false;
  bool isScoreOpen = false;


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
  // Shows the rows from `first` on (as many as fit); the scroll bar follows.
  void ScrollTo(int first);
  int FirstShownRow() const { return firstRow_; }
  // Opens the breakdown of deal `row` (its index in the table's rows); -1 closes it.
  void ShowBreakdown(int row);
  int BreakdownShown() const { return breakdownRow_; }
  ScoreBreakdownView breakdown;

  // Rows that fit on the card at once.
  static constexpr int kVisibleRows = 9;

 private:
  int firstRow_ = 0;
  int breakdownRow_ = -1;
};

// "##": a whole number, with no digit for zero.
std::string FormatHashHash(float value);

namespace coinche {
// The score on the table screen: the four small numbers, the score button,
// the full score card (hidden) and the "ScoreCell" row template.
void BuildScoreUI(eng::Node* tableRoot);
}  // namespace coinche
