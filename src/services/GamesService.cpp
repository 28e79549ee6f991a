/*
 * Keeps saved games, scores and achievements as plain files and answers the saved-game requests
 * through callbacks. SignIn has to succeed first: until then open, read and commit answer
 * AuthenticationError and reports are dropped. One sync passes a single handle along:
 * OpenSavedGame fills in its metadata, ReadSavedGame leaves the raw bytes in it, and KeepAside or
 * CommitUpdate work from it afterwards. Scores and achievements live in two maps that LoadBoard
 * fills on first use, even from the const getters, and that SaveBoard writes back whole after a
 * report.
 */
#include "services/GamesService.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "state/Dates.h"

namespace fs = std::filesystem;

namespace {

// A saved game's name becomes a file name: nothing that could leave the folder.
bool SafeName(const std::string& name) {
  // Refusing a leading dot rules out "." and "..", and also hidden names like the probe file
  // SignIn makes. A name of 100 characters still passes, one of 101 does not.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast. A slash is not in the list, so "a/b" fails here.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

// Takes the full data path, not the bare name: "saves/p1" is paired with "saves/p1.meta.json".
std::string MetaPath(const std::string& dataPath) {
  return dataPath + ".meta.json";
}

// "<path>.unreadable-<yyyyMMdd-HHmmss>", or with "-2", "-3", ... when that is taken; "" when
// a thousand are.
std::string FreeDatedName(const std::string& path, std::time_t when) {
  const std::string base = path + ".unreadable-" + dates::FormatStamp(dates::LocalTime(when));
  // With an error_code, exists returns false on a failure instead of throwing, so a path that
  // cannot be examined counts as free.
  std::error_code ec;
  std::string target = base;
  // k is the next suffix to try: if the base is taken the target becomes "-2", then "-3", up to
  // "-999". The loop can end on a free name or by running out, so the last line tests once more to
  // tell which.
  for (int k = 2; fs::exists(target, ec) && k < 1000; ++k) target = base + "-" + std::to_string(k);
  return fs::exists(target, ec) ? std::string() : target;
}

// A profile is a few hundred bytes; a file far larger is not ours to load whole.
constexpr eng::ReadLimits kSavedGameLimits{1 << 20};
// 65,536 bytes, a sixteenth of the cap on the game itself: CommitUpdate writes just three fields
// here.
constexpr eng::ReadLimits kMetadataLimits{64 << 10};
// Scores of a handful of boards and achievements: a few kilobytes.
constexpr eng::ReadLimits kBoardLimits{1 << 20};

// Keeps the bytes just read from an unreadable file under a dated name beside it.
// Only bytes read as a regular file of the folder are ever copied: never a link's target.
std::string KeepBytesAside(const std::string& path, const std::string& bytes, std::time_t when,
                           std::string* why) {
  const std::string target = FreeDatedName(path, when);
  if (target.empty()) {
    *why = "too many copies kept aside";
    return {};
  }
  // Failures come back as an empty path with the reason in *why, so callers test the path.
  return eng::WriteFileByRename(target, bytes, why) ? target : std::string();
}

}  // namespace

void LocalGamesService::Configure(std::string savesDir, std::string leaderboardFile) {
  savesDir_ = std::move(savesDir);
  boardFile_ = std::move(leaderboardFile);
  // Clearing both flags makes the next board access read the newly configured file, even if the
  // previous one had been refused.
  boardLoaded_ = false;
  boardRefused_ = false;
}

void LocalGamesService::Trace(const std::string& request) const {
  if (debugLogging) eng::log::Info("games service (debug): " + request);
}

// Without post, fn runs before the requesting method has returned, so a callback may be entered
// from inside its own request.
void LocalGamesService::Answer(std::function<void()> fn) {
  if (post)
    post(std::move(fn));
  else
    fn();
}

std::string LocalGamesService::PathOf(const std::string& name) const {
  // Joining an absolute name would drop savesDir_ altogether, so a name that comes from a caller
  // must pass SafeName before it gets here.
  return (fs::path(savesDir_) / name).string();
}

std::string LocalGamesService::Stamp() const {
  return dates::FormatDateTime(dates::LocalTime(now()));
}

void LocalGamesService::SignIn(std::function<void(bool)> done) {
  Trace("sign in");
  ++signInAttempts_;
  bool ok = false;
  std::string why;
  if (savesDir_.empty()) {
    why = "no saved-games folder";
  } else {
    std::error_code ec;
    // The error is not looked at: if the folder could not be made, creating the probe file below
    // fails and gives the answer.
    fs::create_directories(savesDir_, ec);
    // What a killed copy was writing when it died is of no use to anyone.
    if (int n = eng::RemoveStaleTemporaries(savesDir_, now()); n > 0)
      eng::log::Info("games service: removed " + std::to_string(n) +
                     " temporary files left by an interrupted save");
    // Writable means a file can really be made there, whatever the mode bits say.
    std::string probe = PathOf(".signin-XXXXXX");
    // mkstemp writes the real name over the six X's in place, so probe then holds the path to
    // unlink. Nothing is kept in the file; making it is the whole test.
    if (int fd = mkstemp(probe.data()); fd >= 0) {
      close(fd);
      unlink(probe.c_str());
      ok = true;
    } else {
      why = "the saved-games folder " + savesDir_ + " cannot be written";
    }
  }
  if (ok) {
    signedIn_ = true;
    eng::log::Info("games service: signed in; saved games in " + savesDir_);
  } else {
    eng::log::Warn("games service: sign-in failed: " + why);
  }
  Answer([done = std::move(done), ok] { done(ok); });
}

// Reads the metadata file alone; the game's own file is first looked at by ReadSavedGame. Metadata
// that is missing, refused or unparsable still opens with Success and default values, so Success
// does not prove that the game exists.
void LocalGamesService::OpenSavedGame(
    const std::string& name,
    std::function<void(SavedGameStatus, std::shared_ptr<SavedGameHandle>)> done) {
  Trace("open saved game " + name);
  if (!signedIn_) return Answer([done] { done(SavedGameStatus::AuthenticationError, nullptr); });
  if (!SafeName(name)) return Answer([done] { done(SavedGameStatus::BadInputError, nullptr); });
  auto handle = std::make_shared<SavedGameHandle>();
  handle->name = name;
  std::string text, why;
  const std::string meta = MetaPath(PathOf(name));
  const eng::ReadStatus read = eng::ReadFileSafely(meta, kMetadataLimits, &text, &why);
  if (read == eng::ReadStatus::Refused) {
    eng::log::Notice("games service: " + why);
  } else if (read == eng::ReadStatus::Read) {
    if (auto j = eng::ParseJson(text); j && j->is_object()) {
      eng::ReadInt64(*j, "playedTimeMinutes", handle->metadata.playedTimeMinutes);
      eng::ReadString(*j, "description", handle->metadata.description);
    } else {
      eng::log::Warn("games service: the metadata of saved game " + name + " cannot be read");
    }
  }
  Answer([done, handle] { done(SavedGameStatus::Success, handle); });
}

void LocalGamesService::ReadSavedGame(
    std::shared_ptr<SavedGameHandle> handle,
    std::function<void(SavedGameStatus, std::vector<uint8_t>)> done) {
  Trace("read saved game " + (handle ? handle->name : std::string("(none)")));
  if (!signedIn_) return Answer([done] { done(SavedGameStatus::AuthenticationError, {}); });
  // The handle is a plain struct that a caller can fill or change, so its name is checked again
  // before it becomes part of a path.
  if (!handle || !SafeName(handle->name))
    return Answer([done] { done(SavedGameStatus::BadInputError, {}); });
  const std::string path = PathOf(handle->name);
  std::string bytes, why;
  // A saved game never written holds no data yet; one that is not a regular file of
  // a profile's size is refused, named, and the sync waits for a readable one.
  if (eng::ReadFileSafely(path, kSavedGameLimits, &bytes, &why) == eng::ReadStatus::Refused) {
    eng::log::Notice("games service: saved game " + why + "; the profile is not synchronised");
    return Answer([done] { done(SavedGameStatus::InternalError, {}); });
  }
  // Stored before the answer goes out, so a caller that cannot make sense of the data can hand
  // this handle to KeepAside and save exactly these bytes, even if the file has changed since. A
  // missing file leaves them empty.
  handle->readBytes = bytes;
  // mutable lets the lambda move its vector into done instead of copying it once more.
  Answer([done, data = std::vector<uint8_t>(bytes.begin(), bytes.end())]() mutable {
    done(SavedGameStatus::Success, std::move(data));
  });
}

void LocalGamesService::CommitUpdate(std::shared_ptr<SavedGameHandle> handle,
                                     SavedGameMetadata metadata, std::vector<uint8_t> bytes,
                                     std::function<void(SavedGameStatus)> done) {
  Trace("commit " + std::to_string(bytes.size()) + " bytes, played " +
        std::to_string(metadata.playedTimeMinutes) + " min");
  // An empty done is accepted here. The service pointer is used just while CommitUpdate runs; the
  // posted function carries done and the status alone.
  auto answer = [this, done](SavedGameStatus s) {
    if (done) Answer([done, s] { done(s); });
  };
  if (!signedIn_) return answer(SavedGameStatus::AuthenticationError);
  if (!handle || !SafeName(handle->name)) return answer(SavedGameStatus::BadInputError);
  const std::string path = PathOf(handle->name);
  eng::Json meta;
  meta["playedTimeMinutes"] = metadata.playedTimeMinutes;
  meta["description"] = metadata.description;
  // OpenSavedGame reads back the two fields above but not this one.
  meta["modified"] = Stamp();
  std::string why;
  // The data first: metadata beside old data would claim a played time it does not hold.
  if (!eng::WriteFileByRename(
          path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          &why) ||
      !eng::WriteFileByRename(MetaPath(path), meta.dump(2) + "\n", &why)) {
    // The || stops at the first failure: when the data cannot be written the metadata file is left
    // alone. Either failure ends here, before the handle's metadata is changed.
    eng::log::Warn("games service: cannot commit saved game " + handle->name + ": " + why);
    return answer(SavedGameStatus::InternalError);
  }
  handle->metadata = std::move(metadata);
  answer(SavedGameStatus::Success);
}

// Returns its result directly instead of through a callback, and does not ask for a sign-in. The
// copy is made from the bytes in the handle; the file is not opened again.
std::string LocalGamesService::KeepAside(const SavedGameHandle& handle, std::string* why) {
  if (!SafeName(handle.name)) {
    *why = "not a saved game's name";
    return {};
  }
  return KeepBytesAside(PathOf(handle.name), handle.readBytes, now(), why);
}

void LocalGamesService::ReportScore(const std::string& boardId, int64_t score) {
  Trace("report " + std::to_string(score) + " to " + boardId);
  if (!signedIn_) return;
  // Must come before the maps are touched: SaveBoard writes them whole, so saving without loading
  // would wipe the earlier scores from the file.
  LoadBoard();
  LeaderboardScore& s = scores_[boardId];
  const std::string at = Stamp();
  // The first report sets the best whatever its value, so a first score of -50 is not beaten by
  // the default. After reports of 30 and then 10, best stays 30 and latest is 10.
  if (!s.reported || score > s.best) {
    s.best = score;
    s.bestAt = at;
  }
  // Set after the test above, which relies on it to recognise the first report.
  s.reported = true;
  s.latest = score;
  s.latestAt = at;
  // The count stops at 1,000,000,000 rather than growing towards an overflow.
  s.reports = s.reports < 1000000000 ? s.reports + 1 : s.reports;
  SaveBoard();
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double percent) {
  Trace("progress " + std::to_string(percent) + " for " + achievementId);
  if (!signedIn_ || achievementId.empty()) return;
  LoadBoard();
  AchievementState& a = achievements_[achievementId];
  // Progress never goes back, and a NaN counts as none.
  const double p = std::clamp(percent == percent ? percent : 0.0, 0.0, 100.0);
  // Before the unlock, a lower report goes on: with 40 stored, 30 leaves 40 and the board is saved
  // again. Once unlocked, a report that adds nothing stops here without a write.
  if (p <= a.progress && a.unlocked) return;
  a.progress = std::max(a.progress, p);
  // Testing unlocked keeps the date of the first unlock.
  if (a.progress >= 100 && !a.unlocked) {
    a.unlocked = true;
    a.unlockedAt = Stamp();
    eng::log::Info("games service: achievement " + achievementId + " unlocked");
  }
  SaveBoard();
}

LeaderboardScore LocalGamesService::Score(const std::string& boardId) const {
  LoadBoard();
  // find rather than [], so asking about an unknown board does not add an entry that SaveBoard
  // would then write.
  auto it = scores_.find(boardId);
  return it == scores_.end() ? LeaderboardScore{} : it->second;
}

AchievementState LocalGamesService::Achievement(const std::string& achievementId) const {
  LoadBoard();
  auto it = achievements_.find(achievementId);
  // As in Score, an unknown id gets a default state and the map stays as it was.
  return it == achievements_.end() ? AchievementState{} : it->second;
}

void LocalGamesService::LoadBoard() const {
  if (boardLoaded_ || boardFile_.empty()) return;
  // Set before the read, so a missing, refused or broken file is not tried again on every access.
  boardLoaded_ = true;
  std::string text, why;
  switch (eng::ReadFileSafely(boardFile_, kBoardLimits, &text, &why)) {
    case eng::ReadStatus::Missing:
      // The maps stay empty, and the first SaveBoard creates the file.
      return;
    case eng::ReadStatus::Refused:
      // Not ours to copy or replace: the board lives in memory this run, and is not saved.
      boardRefused_ = true;
      eng::log::Notice("games service: " + why + "; scores are not kept this run");
      return;
    case eng::ReadStatus::Read:
      break;
  }
  std::optional<eng::Json> j = eng::ParseJson(text);
  if (!j || !j->is_object()) {
    // Never silently lost: the file is kept under a dated name and a fresh board begins.
    std::string copyWhy;
    const std::string kept = KeepBytesAside(boardFile_, text, now(), &copyWhy);
    eng::log::Warn("games service: " + boardFile_ + " cannot be read; " +
                   (kept.empty() ? "no copy could be kept (" + copyWhy + ")" : "kept as " + kept) +
                   ", starting a fresh board");
    // boardRefused_ stays false on this path, so the next SaveBoard puts the fresh board in place
    // of the broken file.
    return;
  }
  if (auto b = j->find("leaderboards"); b != j->end() && b->is_object())
    for (auto& [id, v] : b->items()) {
      LeaderboardScore s;
      // An entry needs both numbers to count; one without them is skipped and so is absent from
      // the next save. The flag itself is not stored in the file: being listed there stands for
      // it.
      s.reported = eng::ReadInt64(v, "best", s.best) && eng::ReadInt64(v, "latest", s.latest);
      if (!s.reported) continue;
      eng::ReadInt(v, "reports", s.reports);
      eng::ReadString(v, "bestAt", s.bestAt);
      eng::ReadString(v, "latestAt", s.latestAt);
      scores_[id] = s;
    }
  if (auto a = j->find("achievements"); a != j->end() && a->is_object())
    for (auto& [id, v] : a->items()) {
      AchievementState s;
      eng::ReadDouble(v, "progress", s.progress);
      // NaN is the one value unequal to itself, so it becomes 0; a stored 250 becomes 100. The
      // unlocked flag is read as it stands, not worked out from the progress.
      s.progress = std::clamp(s.progress == s.progress ? s.progress : 0.0, 0.0, 100.0);
      eng::ReadBool(v, "unlocked", s.unlocked);
      eng::ReadString(v, "unlockedAt", s.unlockedAt);
      achievements_[id] = s;
    }
}

void LocalGamesService::SaveBoard() {
  if (boardFile_.empty() || boardRefused_) return;
  eng::Json j;
  // Starting from an explicit object means a section with no entries is still an object, the shape
  // LoadBoard looks for.
  eng::Json& boards = j["leaderboards"] = eng::Json::object();
  for (auto& [id, s] : scores_)
    boards[id] = {{"best", s.best},
                  {"bestAt", s.bestAt},
                  {"latest", s.latest},
                  {"latestAt", s.latestAt},
                  {"reports", s.reports}};
  eng::Json& achievements = j["achievements"] = eng::Json::object();
  for (auto& [id, a] : achievements_)
    achievements[id] = {
        {"progress", a.progress}, {"unlocked", a.unlocked}, {"unlockedAt", a.unlockedAt}};
  std::string why;
  // A failed write is just logged: the maps keep the scores, and the next save tries again with
  // the whole board.
  if (!eng::WriteFileByRename(boardFile_, j.dump(2) + "\n", &why))
    eng::log::Warn("games service: cannot write " + boardFile_ + ": " + why);
}
