#include "platform/ScreenStack.h"

#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng {

void ScreenStack::PushScreen(const std::string& name, Behaviour* owner, BackHandler onBack,
                             Node* root) {
  Push({name, {}, {}, std::move(onBack), false}, owner, root);
}

void ScreenStack::PushPopup(const std::string& name, Behaviour* owner, BackHandler onBack,
                            Node* root) {
  Push({name, {}, {}, std::move(onBack), true}, owner, root);
}

void ScreenStack::Push(Entry e, Behaviour* owner, Node* root) {
  if (!owner) return;
  e.owner = owner;
  e.root = root ? root : owner->GetNode();
  requests_.push_back({true, std::move(e), owner});
}

void ScreenStack::Pop(Behaviour* owner) {
  if (owner) requests_.push_back({false, {}, owner});
}

void ScreenStack::Remove(size_t index) {
  ScreenChange c{entries_[index].name, false};
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  changed.Raise(c);
}

void ScreenStack::Flush() {
  // The dead leave first, top first, as a scene change takes them away.
  for (size_t i = entries_.size(); i-- > 0;)
    if (!entries_[i].Alive()) Remove(i);
  // A notice may ask for more; those wait for the next flush.
  auto requests = std::move(requests_);
  requests_.clear();
  for (Request& r : requests) {
    if (r.push) {
      // Gone before it was ever shown, or already up: an owner holds one screen.
      if (!r.entry.Alive() || Contains(r.owner)) continue;
      if (r.entry.popup && !entries_.empty()) r.entry.root.Get()->SetAsLastSibling();
      ScreenChange c{r.entry.name, true};
      entries_.push_back(std::move(r.entry));
      changed.Raise(c);
    } else {
      for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].owner.Get() == r.owner) {
          Remove(i);
          break;
        }
      }
    }
  }
}

bool ScreenStack::Back() {
  // A snapshot: a handler may ask for pushes and pops, which wait for the flush.
  std::vector<Entry> snapshot = entries_;
  for (size_t i = snapshot.size(); i-- > 0;) {
    Entry& e = snapshot[i];
    if (!e.Alive()) continue;
    bool used = false;
    try {
      used = e.onBack && e.onBack();
    } catch (const std::exception& ex) {
      log::Error("back key on " + e.name + " failed: " + ex.what());
      used = true;
    }
    if (used || e.popup) return used;
  }
  return false;
}

bool ScreenStack::Blocks(const Node* hit) const {
  if (!hit) return false;
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    if (!e.Alive()) continue;
    const Node* root = e.root.Get();
    if (root == hit || root->IsAncestorOf(hit)) return false;
    if (e.popup) {
      // Below a pop-up: kept from the player only if it belongs to a screen.
      for (size_t k = i; k-- > 0;) {
        const Node* below = entries_[k].root.Get();
        if (below && (below == hit || below->IsAncestorOf(hit))) return true;
      }
      return false;
    }
  }
  return false;
}

bool ScreenStack::Contains(const Behaviour* owner) const {
  for (const Entry& e : entries_)
    if (e.owner.Get() == owner) return true;
  return false;
}

std::vector<std::string> ScreenStack::Names() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.name);
  return out;
}

std::string ScreenStack::TopName() const {
  return entries_.empty() ? std::string() : entries_.back().name;
}

bool PressLikeFinger(World& world, Button* button) {
  if (!button || !button->IsInteractable()) return false;
  Node* hit = world.input.HitTest(Input::CentreOf(button->GetNode()));
  if (world.input.HandlerFor(hit) != button) return false;
  button->Click();
  return true;
}

}  // namespace eng
