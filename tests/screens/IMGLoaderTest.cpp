// The web picture view: the spinner turns until the picture arrives, a failed
// fetch leaves it turning, a view switched off drops its fetch; and the curl
// fetcher on real files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Web.h"
#include "platform/World.h"
#include "scenarios/LocalHttpServer.h"
#include "screens/IMGLoader.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Binary mode keeps the bytes exact for comparing with a fetched body. A file that can't be opened
// reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Answers when the test says so.
struct FakeWeb : eng::IWeb {
  // Each call records the address and hands out a new, unfinished reply. The caller and `last`
  // share it, so a test can finish it whenever it likes, but only the newest one can be reached
  // through `last`.
  std::shared_ptr<eng::WebReply> Get(const std::string& url) override {
    urls.push_back(url);
    last = std::make_shared<eng::WebReply>();
    return last;
  }
  std::vector<std::string> urls;
  std::shared_ptr<eng::WebReply> last;
};

class PictureView : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Node* n = w.CreateNode("Avatar");
    n->size = {100, 100};
    loader = n->Add<IMGLoader>();
    loader->icon = n->Add<eng::Image>();
    eng::Node* s = n->AddChild("Spinner");
    loader->preloader = s->Add<eng::Image>();
    loader->Awake();  // the spinner was attached after creation
    loader->web = &web;
    // The process id keeps test processes running at the same time out of each other's cache;
    // TearDown deletes the folder.
    loader->cacheDir =
        (std::filesystem::temp_directory_path() / ("coinche_img_" + std::to_string(getpid())))
            .string();
    w.Step(kFrame);
  }
  void TearDown() override { std::filesystem::remove_all(loader->cacheDir); }
  bool Spinning() const { return loader->_rectLoader->ActiveSelf(); }

  eng::World w;
  FakeWeb web;
  IMGLoader* loader = nullptr;
};

TEST_F(PictureView, ThePictureArrivesAndTheSpinnerGoes) {
  loader->LoadIMG("example.org/faces/a b.png");
  ASSERT_EQ(web.urls, std::vector<std::string>{"http://example.org/faces/a%20b.png"});
  const float before = loader->_rectLoader->localEuler.z;
  for (int i = 0; i < 10; ++i) w.Step(kFrame);
  EXPECT_FLOAT_EQ(loader->_rectLoader->localEuler.z, before - 80) << "8 degrees a frame, backwards";
  EXPECT_TRUE(Spinning());
  // A real picture file is the body, so the checks below cover decoding too. The extra step gives
  // the view a frame to take up the finished reply.
  web.last->Finish(true, ReadFile(std::string(COINCHE_ASSET_DIR) + "/UI/coin.png"), {});
  w.Step(kFrame);
  EXPECT_TRUE(loader->isLoaded);
  EXPECT_FALSE(Spinning());
  ASSERT_NE(loader->icon->picture, nullptr);
  EXPECT_EQ(loader->icon->picture->width, 64);
  EXPECT_TRUE(std::filesystem::exists(loader->icon->picture->path));
}

TEST_F(PictureView, AFailedFetchLeavesTheSpinnerTurning) {
  // The empty body stands for a request that failed with an error; the other one succeeds but its
  // bytes are no picture. Both must look the same to the player, and the second pass also shows
  // that a new load can follow a failed one.
  for (const std::string& body : {std::string(), std::string("not a picture")}) {
    loader->LoadIMG("https://example.org/a.png");
    web.last->Finish(body.empty() ? false : true, body, body.empty() ? "timed out" : "");
    for (int i = 0; i < 5; ++i) w.Step(kFrame);
    EXPECT_FALSE(loader->isLoaded);
    EXPECT_TRUE(Spinning());
    EXPECT_EQ(loader->icon->picture, nullptr);
  }
}

TEST_F(PictureView, AnEmptyAddressOrASwitchedOffViewFetchesNothing) {
  // With nothing to wait for, the spinner must be hidden and not left turning.
  loader->LoadIMG("");
  EXPECT_FALSE(Spinning());
  EXPECT_TRUE(web.urls.empty());
  // Switched off during a fetch: what arrives later is dropped.
  loader->LoadIMG("https://example.org/a.png");
  loader->Disable();
  // The reply is a success with a valid picture, so only the switching off can explain why nothing
  // loads.
  web.last->Finish(true, ReadFile(std::string(COINCHE_ASSET_DIR) + "/UI/coin.png"), {});
  // Switched on again before the step, so that a reply the view still held would be noticed.
  loader->enabled = true;
  w.Step(kFrame);
  EXPECT_FALSE(loader->isLoaded);
  loader->Disable();
  loader->LoadIMG("https://example.org/b.png");
  // The single address is the a.png fetch; neither the empty address nor b.png, asked for while
  // switched off, added one.
  EXPECT_EQ(web.urls.size(), 1u);
}

TEST(CurlWeb, FetchesOverHttpAndRefusesErrorsOtherSchemesAndOversizedBodies) {
  const std::string file = std::string(COINCHE_ASSET_DIR) + "/UI/coin.png";
  // Declared before the fetcher, so it is destroyed after it and still runs while the fetcher
  // shuts down.
  LocalHttpServer server;
  server.Set("/coin.png", {200, ReadFile(file), 0});
  server.Set("/big", {200, std::string(5000, 'x'), 0});
  eng::CurlWeb web(5);
  eng::WebLimits small;
  // The cap lies below the 5000 bytes served at /big, while /coin.png is fetched without this
  // limit.
  small.maxBody = 4096;
  auto ok = web.Get(server.Url("/coin.png"));
  auto missing = web.Get(server.Url("/nothing"));
  // The file exists, so the failure expected below comes from the scheme and not from a missing
  // file.
  auto local = web.Get("file://" + file);
  auto big = web.Get(server.Url("/big"), small);
  auto all = {ok, missing, local, big};
  auto done = [&] {
    for (auto& r : all)
      if (!r->Done()) return false;
    return true;
  };
  // The fetches finish on real time, not simulated frames: up to 500 waits of 10 ms, about 5 s,
  // before the assert gives up.
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(done());
  EXPECT_TRUE(ok->Ok()) << ok->Error();
  EXPECT_EQ(ok->Body(), ReadFile(file));
  EXPECT_FALSE(missing->Ok()) << "a 404 is an error";
  EXPECT_FALSE(missing->Error().empty());
  EXPECT_FALSE(local->Ok()) << "only http and https are fetched";
  EXPECT_FALSE(big->Ok()) << "a body past the cap ends the request";
  EXPECT_TRUE(big->Body().empty());
}

}  // namespace
