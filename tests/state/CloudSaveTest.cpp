// The cloud-save payload against payloads written by .NET's own
// BinaryFormatter: every file of the reference set, read from its manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "testdata/Fixture.h"
#include "state/CloudSave.h"

namespace {

const std::string kDir = std::string(COINCHE_TESTDATA_DIR) + "/nrbf/";
const std::string kManifest = kDir + "manifest.json";

// The manifest, or a discarded value when it is missing or unreadable: the
// tests are listed either way and the one that needs it names the file.
const eng::Json& Manifest() {
  static const eng::Json manifest = [] {
    std::ifstream in(kManifest);
    if (!in) return eng::Json(eng::Json::value_t::discarded);
    return eng::Json::parse(in, nullptr, false);
  }();
  return manifest;
}

bool ManifestListsFiles() {
  const eng::Json& m = Manifest();
  return m.is_object() && m.contains("files") && m["files"].is_array();
}

// The files by name: a failure then prints the name, not the whole entry.
// Without a readable manifest, one case stands for it and fails.
std::vector<std::string> Files() {
  std::vector<std::string> out;
  if (ManifestListsFiles())
    for (const auto& f : Manifest()["files"])
      if (f.is_object() && f.contains("file") && f["file"].is_string()) out.push_back(f["file"].get<std::string>());
  if (out.empty()) out.push_back("manifest.json");
  return out;
}

const eng::Json* EntryOf(const std::string& file) {
  if (!ManifestListsFiles()) return nullptr;
  for (const auto& f : Manifest()["files"])
    if (f.is_object() && f.value("file", "") == file) return &f;
  return nullptr;
}

// The reference set travels with the repository: a clone alone has every file
// the manifest lists.
TEST(ReferencePayloads, LieInsideTheRepository) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(kDir, ec), source = fs::weakly_canonical(COINCHE_SOURCE_DIR, ec);
  const auto [end, at] = std::mismatch(source.begin(), source.end(), dir.begin(), dir.end());
  EXPECT_EQ(end, source.end()) << dir << " is outside the repository " << source;
  ASSERT_TRUE(ManifestListsFiles()) << kManifest << " is missing, unreadable or lists no files";
  for (const std::string& file : Files())
    EXPECT_TRUE(fs::is_regular_file(kDir + file)) << kDir + file << " is listed but missing";
}

class ReferencePayload : public testing::TestWithParam<std::string> {};

TEST_P(ReferencePayload, ReadsWritesOrRefusesAsBinaryFormatterDoes) {
  const eng::Json* found = EntryOf(GetParam());
  ASSERT_NE(found, nullptr) << kManifest << " is missing, unreadable or lists no files";
  const eng::Json& entry = *found;
  const std::string path = kDir + entry["file"].get<std::string>();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(testdata::Slurp(path, bytes)) << "cannot read the reference file " << path;
  ASSERT_EQ(bytes.size(), entry["size"].get<size_t>())
      << "the reference file is not the one the manifest lists";
  const auto read = DeserializeObject(bytes);

  if (entry.value("error", false)) {
    ASSERT_FALSE(read.ok()) << "a payload BinaryFormatter refuses was read";
    EXPECT_NE(read.error.message.find(entry["error_reason"].get<std::string>()), std::string::npos)
        << "refused for another reason: " << read.error.message;
    return;
  }
  ASSERT_TRUE(read.ok()) << read.error.message << " at offset " << read.error.offset;
  const PlayerDetail& p = read.value->myInfo;
  const eng::Json& want = entry["expected"];
  EXPECT_EQ(p.userId, want["userId"].get<int32_t>());
  EXPECT_EQ(p.username, want["username"].is_null() ? "" : want["username"].get<std::string>());
  EXPECT_EQ(p.chip, want["chip"].get<int64_t>());
  EXPECT_EQ(p.highestChip, want["highestChip"].get<int64_t>());
  EXPECT_EQ(p.gamePlay, want["gamePlay"].get<int32_t>());
  EXPECT_EQ(p.gameWon, want["gameWon"].get<int32_t>());
  EXPECT_EQ(p.isFBLogin, want["isFBLogin"].get<bool>());

  if (entry["library"] != kSaveLibraryName)
    return;  // only our own library name can come out the same
  if (want["username"].is_null()) {
    // A profile's name is a string, never absent; the codec still writes the null record.
    auto doc = SaveDataDocument(*read.value);
    std::get<eng::nrbf::ClassObject>(doc.objects.at(3)).values[1] = eng::nrbf::Value::Null();
    doc.objects.erase(4);
    EXPECT_EQ(eng::nrbf::Write(doc), bytes);
    return;
  }
  EXPECT_EQ(SerializeObject(*read.value), bytes);
}

INSTANTIATE_TEST_SUITE_P(Manifest, ReferencePayload, testing::ValuesIn(Files()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // Test names may hold only letters, digits and underscores, so the name
                           // is cut at the first dot. Two files that differ only after that dot
                           // would clash.
                           return info.param.substr(0, info.param.find('.'));
                         });

// Guards against a payload that is put in the folder but not in the manifest and so would never be
// tested. Only the numbers are compared, not the names.
TEST(CloudSave, TheManifestListsEveryFileOfTheFolder) {
  size_t bins = 0;
  for (const auto& f : std::filesystem::directory_iterator(kDir))
    bins += f.path().extension() == ".bin";
  EXPECT_EQ(bins, Files().size());
}

TEST(CloudSave, AProfileComesBackAsItWent) {
  SAVEDATA save;
  // Values that a careless codec would lose: a negative id, a name with characters of two and four
  // bytes, and a chip count far outside 32 bits.
  save.myInfo = PlayerDetail{-5, "Zoë \xF0\x9F\x82\xA1", INT64_MIN + 1, 1, 0, 7, true};
  const auto back = DeserializeObject(SerializeObject(save));
  ASSERT_TRUE(back.ok()) << back.error.message;
  EXPECT_EQ(ToJson(back.value->myInfo), ToJson(save.myInfo));
}

// The profile's member `i`, on a copy of its class so the shared one stays as it is.
eng::nrbf::MemberInfo& ProfileMember(eng::nrbf::Document& d, size_t i) {
  auto& cls = std::get<eng::nrbf::ClassObject>(d.objects.at(3));
  auto info = std::make_shared<eng::nrbf::ClassInfo>(*cls.info);
  // The object takes over the copy, which keeps the returned reference valid while the document
  // holds it.
  cls.info = info;
  return info->members[i];
}

// A stream of the right grammar but the wrong record is refused, saying what is wrong.
TEST(CloudSave, RefusesGraphsThatAreNotAProfile) {
  struct Case {
    const char* name;
    void (*edit)(eng::nrbf::Document&);
    const char* why;
  };
  using eng::nrbf::ClassObject;
  using eng::nrbf::Value;
  // Each case spoils one thing in a valid document, so the message can be tied to that change
  // alone.
  const Case cases[] = {
      {"myInfo points back at the root",
       [](eng::nrbf::Document& d) {
         // Object 1 is the root and its value 0 is myInfo. The reference resolves, but to an
         // object of the wrong class.
         std::get<ClassObject>(d.objects.at(1)).values[0] = Value::Ref(1);
       },
       "myInfo is not a PlayerDetail"},
      {"myInfo is null",
       [](eng::nrbf::Document& d) {
         std::get<ClassObject>(d.objects.at(1)).values[0] = Value::Null();
       },
       "myInfo is not a PlayerDetail"},
      {"username names the profile itself",
       [](eng::nrbf::Document& d) {
         std::get<ClassObject>(d.objects.at(3)).values[1] = Value::Ref(3);
       },
       "username is not a string"},
      {"chip stored as an Int32",
       [](eng::nrbf::Document& d) {
         // The declared type and the stored value change together; otherwise the stream itself
         // would be malformed and the profile check would not be what refuses it.
         ProfileMember(d, 2).primitive = eng::nrbf::PrimitiveType::Int32;
         std::get<ClassObject>(d.objects.at(3)).values[2] = Value::Int32(5);
       },
       "PlayerDetail.chip is missing or not of its type"},
      {"gameWon missing", [](eng::nrbf::Document& d) { ProfileMember(d, 5).name = "gamesWon"; },
       "PlayerDetail.gameWon is missing"},
  };
  for (const auto& c : cases) {
    auto doc = SaveDataDocument(SAVEDATA{});
    c.edit(doc);
    const auto bytes = eng::nrbf::Write(doc);
    // The codec must accept the bytes first. That proves the refusal below comes from the check of
    // the profile's shape, not from the stream's grammar.
    ASSERT_TRUE(eng::nrbf::Read(bytes).ok()) << c.name << ": the codec should take it";
    const auto read = DeserializeObject(bytes);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error.fault, eng::nrbf::Fault::WrongShape) << c.name;
    EXPECT_NE(read.error.message.find(c.why), std::string::npos)
        << c.name << ": " << read.error.message;
  }
}

}  // namespace
