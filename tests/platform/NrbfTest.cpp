// The record reader against hostile bytes: every failure is a clean, typed
// error at the right place, never a crash, a huge allocation or deep recursion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/Nrbf.h"
#include "testdata/Fixture.h"

namespace eng::nrbf {
namespace {

// The reference payload of a default profile; empty (and the test failed,
// naming the file) when it cannot be read.
std::vector<uint8_t> DefaultPayload() {
  const std::string path = std::string(COINCHE_TESTDATA_DIR) + "/nrbf/default.bin";
  std::vector<uint8_t> bytes;
  if (!testdata::Slurp(path, bytes) || bytes.empty()) ADD_FAILURE() << "cannot read the reference file " << path;
  return bytes;
}

// Builds streams record by record.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& U8(int v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Str(const std::string& s) {
    U8(static_cast<int>(s.size()));  // short strings only
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Header() { return U8(0).I32(1).I32(-1).I32(1).I32(0); }
  Bytes& Library() { return U8(12).I32(2).Str("Lib"); }
  // A class with one member of binary type Object, in library 2.
  Bytes& BoxClass(int32_t id) { return U8(5).I32(id).Str("Box").I32(1).Str("item").U8(2).I32(2); }
};

TEST(Nrbf, EveryCutOfAGoodPayloadFailsCleanly) {
  const auto whole = DefaultPayload();
  ASSERT_EQ(whole.size(), 277u);
  ASSERT_TRUE(Read(whole).ok());
  // Between records at the top level (after the header, the library, the root
  // with its values, the profile with its values) the stream lacks only its end.
  const std::set<size_t> boundaries = {17, 0x55, 0x89, 0x114};
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    const auto r = Read(std::span(whole.data(), cut));
    ASSERT_FALSE(r.ok()) << "a payload cut at " << cut << " was read";
    if (boundaries.count(cut)) {
      EXPECT_EQ(r.error.fault, Fault::NoMessageEnd) << "cut at " << cut << ": " << r.error.message;
    } else {
      // A count that the rest cannot hold is refused before the rest is read.
      EXPECT_TRUE(r.error.fault == Fault::Truncated || r.error.fault == Fault::BadLength)
          << "cut at " << cut << ": " << FaultName(r.error.fault) << ", " << r.error.message;
    }
    EXPECT_LE(r.error.offset, cut);
  }
}

TEST(Nrbf, EditsOfAGoodPayloadAreRefusedWithTheirCause) {
  struct Case {
    const char* name;
    size_t at;                  // byte to change
    std::vector<uint8_t> with;  // its new bytes (overwritten in place)
    Fault fault;
    size_t offset;  // where the error is reported
  };
  const Case cases[] = {
      {"not a header first", 0, {0x0c}, Fault::BadHeader, 1},
      {"version 2.0", 9, {2}, Fault::BadHeader, 17},
      {"record type 19 for the member reference", 0x84, {19}, Fault::UnknownRecord, 0x84},
      {"a BinaryArray for the member reference", 0x84, {7}, Fault::UnsupportedRecord, 0x84},
      {"MessageEnd among the profile's values", 0xf0, {11}, Fault::UnexpectedRecord, 0xf0},
      {"myInfo refers to an object that never comes", 0x85, {5}, Fault::MissingObject, 0x84},
      {"the profile reuses the root's id", 0x8a, {1}, Fault::DuplicateId, 0x8e},
      {"the class lives in an undeclared library", 0x80, {9}, Fault::MissingLibrary, 0x84},
      {"a member of binary type 8", 0xdd, {8}, Fault::BadType, 0xde},
      {"a member of primitive type 4", 0xe3, {4}, Fault::BadType, 0xe4},
      {"a member count of 2^31-1", 0x9b, {0xff, 0xff, 0xff, 0x7f}, Fault::BadLength, 0x9f},
      {"a negative member count", 0x9b, {0xff, 0xff, 0xff, 0xff}, Fault::BadLength, 0x9f},
      {"a library name of 2 GB", 0x16, {0xff, 0xff, 0xff, 0xff, 0x07}, Fault::Truncated, 0x1b},
      {"a length prefix past 2^31-1", 0x16, {0xff, 0xff, 0xff, 0xff, 0x0f}, Fault::BadLength, 0x1b},
      {"a name longer than what is left", 0xf5, {0x80, 0x02}, Fault::Truncated, 0xf7},
      {"a typed primitive between objects", 0x89, {8}, Fault::UnexpectedRecord, 0x89},
  };
  for (const auto& c : cases) {
    auto bytes = DefaultPayload();
    ASSERT_GT(bytes.size(), c.at + c.with.size()) << c.name;
    std::copy(c.with.begin(), c.with.end(), bytes.begin() + static_cast<ptrdiff_t>(c.at));
    const auto r = Read(bytes);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error.fault, c.fault)
        << c.name << ": " << FaultName(r.error.fault) << ", " << r.error.message;
    EXPECT_EQ(r.error.offset, c.offset) << c.name << ": " << r.error.message;
    EXPECT_FALSE(r.error.message.empty());
  }
}

// As BinaryFormatter does, reading stops at MessageEnd: whatever follows
// (padding, garbage, even another whole stream) is never looked at.
TEST(Nrbf, ReadingStopsAtMessageEnd) {
  const auto whole = DefaultPayload();
  const auto plain = Read(whole);
  ASSERT_TRUE(plain.ok()) << plain.error.message;
  const std::vector<std::vector<uint8_t>> tails = {
      {0}, std::vector<uint8_t>(4096, 0), {0xff, 0x13, 0x07, 0x80}, whole};
  for (const auto& tail : tails) {
    auto bytes = whole;
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const auto r = Read(bytes);
    ASSERT_TRUE(r.ok()) << tail.size() << " bytes after the end: " << r.error.message;
    EXPECT_EQ(r.value->objects.size(), plain.value->objects.size());
    EXPECT_EQ(Write(*r.value), whole) << "what follows the end is not part of the graph";
  }
}

// Boxes inside boxes, each inline in the one before: within the bound they
// read, past it the reader stops without recursing.
TEST(Nrbf, NestingIsBounded) {
  auto nested = [](size_t depth) {
    Bytes s;
    s.Header().Library();
    for (size_t i = 0; i < depth; ++i) s.BoxClass(i == 0 ? 1 : static_cast<int32_t>(i + 100));
    s.U8(10);  // the innermost item is null
    return s.U8(11).b;
  };
  const auto ok = Read(nested(kMaxDepth));
  ASSERT_TRUE(ok.ok()) << ok.error.message;
  EXPECT_EQ(ok.value->objects.size(), kMaxDepth);
  for (size_t depth : {kMaxDepth + 1, size_t{100000}}) {
    const auto r = Read(nested(depth));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.fault, Fault::TooDeep) << depth;
  }
}

TEST(Nrbf, TheBudgetBoundsWhatAStreamMayDescribe) {
  // An array declaring a billion items, all null in one 5-byte run.
  auto r = Read(Bytes().Header().U8(16).I32(1).I32(1 << 30).U8(14).I32(1 << 30).U8(11).b);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.fault, Fault::TooLarge);
  // A run longer than the array.
  r = Read(Bytes().Header().U8(16).I32(1).I32(3).U8(13).U8(4).U8(11).b);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.fault, Fault::BadLength);
  // Primitive items must fit the bytes that are left before any is kept.
  r = Read(Bytes().Header().U8(15).I32(1).I32(1 << 28).U8(9).U8(11).b);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.fault, Fault::BadLength);
  // Past the budget in objects of a few bytes each.
  Bytes many;
  many.Header();
  for (int32_t id = 1; id <= static_cast<int32_t>(kMaxValues) + 1; ++id) many.U8(6).I32(id).Str("");
  r = Read(many.U8(11).b);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error.fault, Fault::TooLarge);
}

TEST(Nrbf, ReferenceCyclesAreGraphsNotLoops) {
  // Two boxes holding each other, both by reference; the second forward.
  const auto bytes =
      Bytes().Header().Library().BoxClass(1).U8(9).I32(3).U8(1).I32(3).I32(1).U8(9).I32(1).U8(11).b;
  const auto r = Read(bytes);
  ASSERT_TRUE(r.ok()) << r.error.message;
  EXPECT_EQ(r.value->FindClass(1)->values[0].target, 3);
  EXPECT_EQ(r.value->FindClass(3)->values[0].target, 1);
  EXPECT_EQ(r.value->FindClass(3)->info, r.value->FindClass(1)->info)
      << "ClassWithId shares its metadata";
  EXPECT_EQ(Write(*r.value), bytes) << "the writer walks the cycle once";
}

// Everything the writer knows, read back and written again to the same bytes.
TEST(Nrbf, WriterAndReaderAgreeOnEveryRecordKind) {
  auto info = std::make_shared<ClassInfo>(
      ClassInfo{"All",
                {MemberInfo{"any", BinaryType::Object, PrimitiveType::None, {}, 0},
                 MemberInfo{"text", BinaryType::String, PrimitiveType::None, {}, 0},
                 MemberInfo{"again", BinaryType::String, PrimitiveType::None, {}, 0},
                 MemberInfo{"list", BinaryType::ObjectArray, PrimitiveType::None, {}, 0},
                 MemberInfo{"bytes", BinaryType::PrimitiveArray, PrimitiveType::Byte, {}, 0},
                 MemberInfo{"letter", BinaryType::Primitive, PrimitiveType::Char, {}, 0},
                 MemberInfo{"price", BinaryType::Primitive, PrimitiveType::Decimal, {}, 0},
                 MemberInfo{"names", BinaryType::StringArray, PrimitiveType::None, {}, 0}},
                false,
                2});
  Value letter{Value::Kind::Primitive, PrimitiveType::Char, 0, "\xE9\x9B\xAA", 0};
  Value price{Value::Kind::Primitive, PrimitiveType::Decimal, 0, "12.50", 0};
  Document doc;
  doc.libraries[2] = "Lib";
  doc.objects.emplace(1, ClassObject{info,
                                     {Value::Int64(-3), Value::Ref(5), Value::Ref(5), Value::Ref(6),
                                      Value::Ref(7), letter, price, Value::Ref(8)}});
  doc.objects.emplace(5, std::string("shared"));
  ArrayObject list{BinaryType::Object, PrimitiveType::None, {}};
  list.items.assign(300, Value::Null());
  list.items[0] = Value::Ref(1);
  list.items[3] = Value::Ref(9);
  list.items[4] = Value::Null();
  list.items[299] = Value::Bool(true);
  doc.objects.emplace(6, list);
  doc.objects.emplace(
      7, ArrayObject{
             BinaryType::Primitive, PrimitiveType::Byte, {Value::Int32(1), Value::Int32(255)}});
  doc.objects.emplace(
      8, ArrayObject{BinaryType::String, PrimitiveType::None, {Value::Ref(5), Value::Null()}});
  doc.objects.emplace(9, ClassObject{info,
                                     {Value::Null(), Value::Null(), Value::Null(), Value::Null(),
                                      Value::Null(), letter, price, Value::Null()}});
  doc.objects.emplace(10, std::string("unreachable"));

  const auto once = Write(doc);
  const auto r = Read(once);
  ASSERT_TRUE(r.ok()) << r.error.message << " at " << r.error.offset;
  EXPECT_EQ(Write(*r.value), once);
  const Document& back = *r.value;
  EXPECT_FALSE(back.Find(10)) << "only what the root reaches is written";
  const ClassObject& root = *back.FindClass(1);
  EXPECT_EQ(root.Member("any")->AsInt64(), -3);
  EXPECT_EQ(std::get<std::string>(*back.Find(root.Member("again")->target)), "shared");
  EXPECT_EQ(root.Member("letter")->text, "\xE9\x9B\xAA");
  EXPECT_EQ(root.Member("price")->text, "12.50");
  const auto& items = std::get<ArrayObject>(*back.Find(6)).items;
  ASSERT_EQ(items.size(), 300u);
  EXPECT_EQ(items[299].kind, Value::Kind::Primitive);
  EXPECT_TRUE(items[299].AsBool());
  EXPECT_EQ(items[3].target, 9);
  EXPECT_EQ(items[150].kind, Value::Kind::Null);
  EXPECT_EQ(std::get<ArrayObject>(*back.Find(7)).items[1].bits, 255u);
  EXPECT_EQ(back.FindClass(9)->info, root.info);
}

}  // namespace
}  // namespace eng::nrbf
