// A run on a host of its own, as the web page's is: the run asks the host for
// its device, hands it the store as it opens (so that every commit can be
// copied where that host keeps it) and tells it once the last save is done,
// when what the player earned must reach it.
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/Game.h"
#include "platform/FrameLoop.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {

using coinche::app::Game;
using coinche::app::GameHost;
using coinche::app::Options;
using programtest::ProgramTest;

struct RecordingHost final : GameHost {
  std::string MissingDisplay() override { return {}; }
  std::unique_ptr<eng::IDevice> OpenDevice(const Options&) override {
    auto d = std::make_unique<eng::DesktopDevice>(eng::DesktopDevice::Network::Off);
    d->launchLinks = false;
    device = d.get();
    return d;
  }
  void PlaceWindow(eng::sdl::FrontendOptions&, const std::filesystem::path&) override {}
  void Connect(eng::World& w, eng::sdl::Frontend*, eng::IDevice& d) override {
    world = &w;
    connectedDevice = &d;
  }
  std::unique_ptr<eng::FrameHost> LoopHost(eng::World&, eng::sdl::Frontend&) override {
    ADD_FAILURE() << "a headless run has no window to pace";
    return nullptr;
  }
  void StoreOpened(eng::BufferedStore& s) override {
    store = &s;
    s.onCommitted = [this] { ++commits; };
  }
  void Stored() override {
    ++stored;
    // What the host copies now is the whole of the run's progress.
    pendingAtStore = store && store->HasPendingWrites();
  }

  eng::IDevice* device = nullptr;
  eng::IDevice* connectedDevice = nullptr;
  eng::World* world = nullptr;
  eng::BufferedStore* store = nullptr;
  int commits = 0, stored = 0;
  bool pendingAtStore = true;
};

TEST_F(ProgramTest, AHostGivesTheDeviceAndIsToldOfEveryCommitAndTheLastSave) {
  auto parsed =
      coinche::app::ParseOptions({"--headless", "--autoplay", "--table", "500", "--games", "1",
                                  "--seed", "7", "--data-dir", (scratch_ / "data").string()});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  RecordingHost host;
  int code = -1;
  std::unique_ptr<Game> game = Game::Open(parsed.options, code, host);
  ASSERT_TRUE(game) << code;
  EXPECT_EQ(game->World().device, host.device);
  EXPECT_EQ(host.connectedDevice, host.device);
  EXPECT_EQ(host.world, &game->World());
  EXPECT_EQ(host.store, &game->Store());
  EXPECT_EQ(game->Loop(), nullptr);
  while (game->Turn()) {
  }
  const int commitsInPlay = host.commits;
  // A last change still in the store's buffer when the run ends.
  game->Store().SetString("lastWords", "kept");
  ASSERT_TRUE(game->Store().HasPendingWrites());
  EXPECT_EQ(game->Finish(), 0);
  EXPECT_GT(commitsInPlay, 0) << "the stake and the payout were committed while the game ran";
  EXPECT_EQ(host.stored, 1);
  EXPECT_FALSE(host.pendingAtStore) << "the host was told before the last save was written";
}

}  // namespace
