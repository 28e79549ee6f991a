/*
 * Builds the node trees for a card, a flying label and a coin, and registers the three builders
 * with the world under their template names, so that a view can be created from its name. Each
 * builder hangs a new root under the given parent and returns it. The parent must already belong
 * to a world, because the pictures and sounds are loaded through it.
 */
#include "hand/HandTemplates.h"

#include "hand/CardCell.h"
#include "hand/Views.h"
#include "platform/Widgets.h"
#include "state/Templates.h"

namespace coinche {

namespace {

// The card art is 160 x 224; on the table a card is drawn at 100 x 140.
constexpr eng::Vec2 kCardSize{100, 140};
constexpr eng::Vec2 kShadowSize{110, 150};
constexpr eng::Vec3 kShadowOffset{3, 5, 0};
constexpr eng::Vec2 kLabelSize{320, 110};
// Flies at 0.4 of this size, as big as a coin of the pot picture.
constexpr eng::Vec2 kCoinSize{80, 80};

eng::Image* AddImage(eng::Node* parent, const std::string& name, const eng::Picture* pic, eng::Vec2 size) {
  eng::Node* n = parent->AddChild(name);
  n->size = size;
  auto* img = n->Add<eng::Image>();
  img->picture = pic;
  return img;
}

// The button and the CardCell sit on the root and the two pictures are its children, so moving or
// scaling the root carries both. No CARD is attached here, and the picture starts as the back.
eng::Node* BuildCard(eng::Node* parent) {
  eng::World& w = *parent->GetWorld();
  eng::Node* root = parent->AddChild("CardCell");
  root->size = kCardSize;
  eng::Image* shadow = AddImage(root, "Shadow", w.resources.Load("UI/shadow"), kShadowSize);
  shadow->GetNode()->localPosition = kShadowOffset;
  shadow->raycastTarget = false;
  const eng::Picture* back = w.resources.Load("UI/card_back");
  AddImage(root, "Card", back, kCardSize);
  // The button only carries the playable flag; the view takes the touches.
  auto* btn = root->Add<eng::Button>();
  btn->receivesPointer = false;
  auto* cell = root->Add<CardCell>();
  cell->_backCard = back;
  cell->_sound = w.sound;
  // The order matters: clip 0 is the deal sound, which a new card starts with, and clip 1 is the
  // throw.
  cell->_clips = {w.resources.LoadClip("Sounds/deal"), w.resources.LoadClip("Sounds/throw")};
  cell->_soundClip = cell->_clips[0];
  return root;
}

eng::Node* BuildLabel(eng::Node* parent) {
  eng::World& w = *parent->GetWorld();
  eng::Node* root = parent->AddChild("TurnLabel");
  root->size = kLabelSize;
  auto* img = root->Add<eng::Image>();
  img->raycastTarget = false;
  auto* group = root->Add<eng::FadingGroup>();
  // With the picture's raycastTarget also off, a label over the cards does not block touches.
  group->blocksInput = false;
  auto* label = root->Add<TurnLabel>();
  label->_lbl = img;
  label->_lblSprite = {w.resources.Load("UI/belote"), w.resources.Load("UI/capot")};
  label->_lblAlpha = group;
  img->picture = label->_lblSprite[0];
  return root;
}

eng::Node* BuildCoin(eng::Node* parent) {
  eng::World& w = *parent->GetWorld();
  eng::Image* img = AddImage(parent, "Coin", w.resources.Load("UI/coin"), kCoinSize);
  img->raycastTarget = false;
  return img->GetNode();
}

}  // namespace

void RegisterHandTemplates(eng::World& world) {
  world.RegisterTemplate(templates::kCard, BuildCard);
  world.RegisterTemplate(templates::kTurnLabel, BuildLabel);
  world.RegisterTemplate(templates::kCoin, BuildCoin);
}

}  // namespace coinche
