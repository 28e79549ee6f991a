/*
 * Closes the house ads during autoplay runs by tapping their close buttons as a player would. One
 * endless sequence polls for an interstitial first and a video second, and draws its choices and
 * varying waits from the world's "autoplay" random stream. Its node is kept across scenes, so the
 * polling goes on through scene changes.
 */
#include "services/AdAutoplay.h"

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/World.h"
#include "services/HouseAds.h"
#include "state/RunOptions.h"

namespace {

// The ads, wherever they come up: an interstitial is closed after a look; a
// video is mostly watched to its reward and closed, sometimes closed early.
class AdAutoplay : public eng::Behaviour {
 public:
  void Start() override { StartSequence(Watch(), "AutoAds"); }

 private:
  eng::Task Watch() {
    eng::World& w = GetWorld();
    eng::Random& r = w.Stream("autoplay");
    for (;;) {
      co_await eng::WaitReal{0.2};
      if (houseads::HouseInterstitial* ad = houseads::HouseInterstitial::Inst) {
        eng::Ref<eng::Behaviour> seen(ad);
        co_await eng::WaitReal{r.Uniform(0.4f, 0.8f)};
        // The ad may have closed or been replaced during the wait, so both the reference and Inst
        // must still name it before its button is touched.
        if (seen && houseads::HouseInterstitial::Inst == ad)
          w.input.Tap(ad->closeButton->GetNode());
        continue;
      }
      houseads::HouseVideo* video = houseads::HouseVideo::Inst;
      if (!video) continue;
      eng::Ref<eng::Behaviour> seen(video);
      // Drawing 0 takes the early close, after 2 to 8 seconds; other draws wait for the reward.
      if (r.Range(0, 4) == 0) {
        co_await eng::WaitGame{r.Uniform(2.f, 8.f)};
        eng::log::Info("autoplay: closing a video before its reward");
      } else {
        while (seen && !video->rewarded) co_await eng::WaitReal{0.25};
        co_await eng::WaitReal{r.Uniform(0.5f, 1.2f)};
      }
      if (seen && houseads::HouseVideo::Inst == video) w.input.Tap(video->closeButton->GetNode());
      co_await eng::WaitReal{0.5};
    }
  }
};

}  // namespace

namespace coinche {
void AttachAdAutoplay(eng::World& world) {
  if (!Run().autoplay) return;
  eng::Node* n = world.CreateNode("AdAutoplay");
  world.KeepAcrossScenes(n);
  n->Add<AdAutoplay>();
}
}  // namespace coinche
