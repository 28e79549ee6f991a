// The screens and pop-ups the player sees, bottom to top. A screen is a node
// subtree with an owner behaviour; a pop-up sits over the screens below it,
// which get neither pointer input nor the back key while it is up.
//
// Pushes and pops are requests: they take effect at the end of the frame, so
// a handler may open or close a screen from inside its own callback while the
// stack is being walked. Each change raises `changed` (the app logs it).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Notice.h"

namespace eng {

class Button;
class World;

struct ScreenChange {
  std::string name;
  bool pushed = false;  // false: popped
};

class ScreenStack {
 public:
  // The back key reached this screen; true when it used it.
  using BackHandler = std::function<bool()>;

  // A base screen (the table, a lobby screen): nothing below it to guard.
  void PushScreen(const std::string& name, Behaviour* owner, BackHandler onBack,
                  Node* root = nullptr);
  // A pop-up: on push it is raised above its siblings, so drawing (bottom up)
  // follows the stack; it keeps pointer input and the back key from below.
  void PushPopup(const std::string& name, Behaviour* owner, BackHandler onBack,
                 Node* root = nullptr);
  // An owner holds one screen: pushing it again while it is up does nothing.
  // Takes the owner's screen off. A screen whose owner or root dies
  // leaves by itself at the next frame's end.
  void Pop(Behaviour* owner);

  // Applies the requests in order and drops dead screens (the world calls
  // this at the end of every frame and when a scene changes).
  void Flush();

  // The back key: the top screen first, down to the first that uses it or to
  // a pop-up, which keeps it from the screens below. True when used.
  bool Back();

  // Whether pointer input landing on `hit` is kept from it because a pop-up
  // above its screen is up. Nodes outside every screen (overlays) are never kept.
  bool Blocks(const Node* hit) const;

  bool Contains(const Behaviour* owner) const;
  std::vector<std::string> Names() const;  // bottom first
  std::string TopName() const;
  bool Empty() const { return entries_.empty(); }

  Notice<const ScreenChange&> changed;

 private:
  struct Entry {
    std::string name;
    Ref<Behaviour> owner;
    Ref<Node> root;
    BackHandler onBack;
    bool popup = false;
    bool Alive() const { return owner.Alive() && root.Alive() && !root.Get()->PendingDestroy(); }
  };
  struct Request {
    bool push;
    Entry entry;
    const Behaviour* owner;  // for pops
  };
  void Push(Entry e, Behaviour* owner, Node* root);
  void Remove(size_t index);

  std::vector<Entry> entries_;
  std::vector<Request> requests_;
};

// The back key presses a button as a finger would: only when a touch on its
// centre would reach it (not covered, shown, interactable). True when pressed.
bool PressLikeFinger(World& world, Button* button);

}  // namespace eng
