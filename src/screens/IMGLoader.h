// A picture fetched from the web, with a spinner turning until it arrives.
// A fetch that fails leaves the spinner turning.
#pragma once
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Web.h"
#include "platform/Widgets.h"

class IMGLoader : public eng::Behaviour {
 public:
  eng::Image* icon = nullptr;        // the picture
  eng::Image* preloader = nullptr;   // the spinner
  eng::Node* _rectLoader = nullptr;  // the spinner's node
  bool isLoaded = false;
  eng::IWeb* web = nullptr;  // who fetches; handed in by the view's owner
  std::string cacheDir;      // where fetched pictures are kept for drawing

  void Awake() override;
  void Update() override;
  // An empty address hides the spinner; otherwise, while the view is enabled, the fetch starts.
  void LoadIMG(const std::string& address);
  // Switches the view off; a fetch under way is abandoned.
  void Disable();

 private:
  void Arrived();
  std::shared_ptr<eng::WebReply> reply_;
  eng::Picture picture_;
  int fetches_ = 0;
};
