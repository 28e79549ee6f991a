/*
 * Turns a SAVEDATA into a .NET binary object graph and back. Writing builds a fixed Document whose
 * objects point to each other by id and hands it to eng::nrbf::Write. Reading parses the bytes
 * with eng::nrbf::Read, then follows the references from the root to the profile and its name,
 * checking class names and member types on the way. The result is filled in a local SAVEDATA and
 * returned after the last check, so a caller gets a whole profile or an error, not part of one.
 */
#include "state/CloudSave.h"

#include <memory>
#include <string>

using eng::nrbf::BinaryType;
using eng::nrbf::ClassInfo;
using eng::nrbf::ClassObject;
using eng::nrbf::Document;
using eng::nrbf::Fault;
using eng::nrbf::MemberInfo;
using eng::nrbf::PrimitiveType;
using eng::nrbf::Result;
using eng::nrbf::Value;

namespace {

// These ids shape only what is written. The reader starts at doc.rootId and follows the references
// it finds, so a stream numbered differently reads as well.
constexpr int32_t kLibraryId = 2;
constexpr int32_t kSaveId = 1;
constexpr int32_t kProfileId = 3;
constexpr int32_t kNameId = 4;

MemberInfo Primitive(const char* name, PrimitiveType type) {
  return MemberInfo{name, BinaryType::Primitive, type, {}, 0};
}

const std::shared_ptr<const ClassInfo>& SaveDataClass() {
  static const auto info = std::make_shared<const ClassInfo>(ClassInfo{
      "SAVEDATA",
      {MemberInfo{"myInfo", BinaryType::Class, PrimitiveType::None, "PlayerDetail", kLibraryId}},
      false,
      kLibraryId});
  return info;
}

// SaveDataDocument lists its values by position against these members, so adding, removing or
// moving one here needs the same change there.
const std::shared_ptr<const ClassInfo>& PlayerDetailClass() {
  static const auto info = std::make_shared<const ClassInfo>(ClassInfo{
      "PlayerDetail",
      {Primitive("userId", PrimitiveType::Int32),
       MemberInfo{"username", BinaryType::String, PrimitiveType::None, {}, 0},
       Primitive("chip", PrimitiveType::Int64), Primitive("highestChip", PrimitiveType::Int64),
       Primitive("gamePlay", PrimitiveType::Int32), Primitive("gameWon", PrimitiveType::Int32),
       Primitive("isFBLogin", PrimitiveType::Boolean)},
      false,
      kLibraryId});
  return info;
}

// For streams that parse but hold the wrong graph; an error from the parser itself is passed on
// unchanged.
Result<SAVEDATA> Refuse(std::string why) {
  return Result<SAVEDATA>::Fail(Fault::WrongShape, 0, std::move(why));
}

}  // namespace

Document SaveDataDocument(const SAVEDATA& data) {
  const PlayerDetail& p = data.myInfo;
  Document doc;
  doc.rootId = kSaveId;
  doc.libraries.emplace(kLibraryId, kSaveLibraryName);
  doc.objects.emplace(kSaveId, ClassObject{SaveDataClass(), {Value::Ref(kProfileId)}});
  doc.objects.emplace(
      kProfileId, ClassObject{PlayerDetailClass(),
                              {Value::Int32(p.userId), Value::Ref(kNameId), Value::Int64(p.chip),
                               Value::Int64(p.highestChip), Value::Int32(p.gamePlay),
                               Value::Int32(p.gameWon), Value::Bool(p.isFBLogin)}});
  doc.objects.emplace(kNameId, p.username);
  return doc;
}

std::vector<uint8_t> SerializeObject(const SAVEDATA& data) {
  return eng::nrbf::Write(SaveDataDocument(data));
}

Result<SAVEDATA> DeserializeObject(std::span<const uint8_t> bytes) {
  auto read = eng::nrbf::Read(bytes);
  if (!read.ok()) return Result<SAVEDATA>{std::nullopt, read.error};
  const Document& doc = *read.value;
  const ClassObject* root = doc.FindClass(doc.rootId);
  // The name comes from the stream and may be long, so the message takes at most 64 characters of
  // it.
  if (root->info->name != "SAVEDATA")
    return Refuse("root is not SAVEDATA (it is " + root->info->name.substr(0, 64) + ")");
  const Value* myInfo = root->Member("myInfo");
  if (!myInfo) return Refuse("SAVEDATA has no member myInfo");
  // A myInfo that is null or held as anything but a reference becomes nullptr and is refused
  // below.
  const ClassObject* detail =
      myInfo->kind == Value::Kind::Reference ? doc.FindClass(myInfo->target) : nullptr;
  if (!detail || detail->info->name != "PlayerDetail")
    return Refuse("myInfo is not a PlayerDetail");

  SAVEDATA out;
  PlayerDetail& p = out.myInfo;
  std::string missing;
  // Each member must be there with its own type; the names decide, not the order.
  auto number = [&](const char* name, PrimitiveType type, auto& field) {
    const Value* v = detail->Member(name);
    if (!v || !v->Is(type)) {
      missing = name;
      return false;
    }
    // The two branches share a 64-bit type, but an Int32 member gets its value from AsInt32, so
    // storing it in a 32-bit field loses nothing.
    field = type == PrimitiveType::Int64 ? v->AsInt64() : v->AsInt32();
    return true;
  };
  // The chain stops at the first failure, so missing names the first bad member: with chip and
  // gameWon both absent, the error speaks of chip.
  bool ok = number("userId", PrimitiveType::Int32, p.userId) &&
            number("chip", PrimitiveType::Int64, p.chip) &&
            number("highestChip", PrimitiveType::Int64, p.highestChip) &&
            number("gamePlay", PrimitiveType::Int32, p.gamePlay) &&
            number("gameWon", PrimitiveType::Int32, p.gameWon);
  if (!ok) return Refuse("PlayerDetail." + missing + " is missing or not of its type");
  const Value* flag = detail->Member("isFBLogin");
  if (!flag || !flag->Is(PrimitiveType::Boolean))
    return Refuse("PlayerDetail.isFBLogin is missing or not a Boolean");
  p.isFBLogin = flag->AsBool();

  const Value* name = detail->Member("username");
  if (!name) return Refuse("PlayerDetail has no member username");
  if (name->kind == Value::Kind::Null) {
    p.username.clear();
  } else {
    const eng::nrbf::Object* text =
        name->kind == Value::Kind::Reference ? doc.Find(name->target) : nullptr;
    // The reference must lead to a string object; a dangling one or one to a class is refused.
    if (!text || !std::holds_alternative<std::string>(*text))
      return Refuse("PlayerDetail.username is not a string");
    p.username = std::get<std::string>(*text);
  }
  return Result<SAVEDATA>{std::move(out), {}};
}
