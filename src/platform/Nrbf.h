// The .NET Remoting Binary Format ([MS-NRBF]) that BinaryFormatter writes: a
// reader of its record grammar into a plain object graph, and a writer of such
// a graph laid out the way BinaryFormatter lays it out. The cloud save uses it.
//
// The reader takes bytes from outside: every length is checked against what
// remains before anything is allocated, nesting is walked with an explicit,
// bounded stack, and every failure is a typed error with the offset it was
// found at. Library names are kept but never interpreted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::nrbf {

enum class RecordType : uint8_t {
  SerializationHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a primitive
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

enum class Fault {
  Truncated,          // the bytes end inside a record
  NoMessageEnd,       // the bytes end between records, before MessageEnd
  BadHeader,          // no SerializationHeader first, or a version other than 1.0
  UnknownRecord,      // a record type byte the grammar does not have
  UnsupportedRecord,  // a record of the grammar that this reader does not take
  UnexpectedRecord,   // a known record where it cannot stand
  BadType,            // an unknown binary or primitive type, or a value of the wrong kind
  BadLength,          // a negative or impossible count or length
  DuplicateId,        // two objects or libraries with one id
  MissingObject,      // a reference or root id that no object has
  MissingMetadata,    // ClassWithId naming a class not seen before
  MissingLibrary,     // a class in a library not declared before it
  TooDeep,            // inline nesting past kMaxDepth
  TooLarge,           // past kMaxValues values in one stream
  WrongShape,         // a well-formed graph that is not the record asked for
};

struct Error {
  Fault fault = Fault::Truncated;
  size_t offset = 0;
  std::string message;  // says why, for the log
};

// A value or an error, as every read returns.
template <class T>
struct Result {
  std::optional<T> value;
  Error error;
  bool ok() const { return value.has_value(); }
  static Result Fail(Fault fault, size_t offset, std::string message) {
    return Result{std::nullopt, Error{fault, offset, std::move(message)}};
  }
};

// What is known of one member: its name and how its value is written.
struct MemberInfo {
  std::string name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  int32_t classLibraryId = 0;                     // Class
};

// A class's metadata, shared by every object of it (ClassWithId reuses it).
struct ClassInfo {
  std::string name;
  std::vector<MemberInfo> members;
  bool system = false;    // SystemClassWithMembersAndTypes: no library
  int32_t libraryId = 0;  // otherwise, the BinaryLibrary it lives in
};

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::None;
  uint64_t bits = 0;   // integers, floats (IEEE bits), dates: zero-extended little-endian
  std::string text;    // Char (its UTF-8 bytes) and Decimal (its text)
  int32_t target = 0;  // Reference: an object id

  static Value Null() { return Value{}; }
  static Value Ref(int32_t id) { return Value{Kind::Reference, PrimitiveType::None, 0, {}, id}; }
  static Value Bool(bool b) {
    return Value{Kind::Primitive, PrimitiveType::Boolean, b ? 1u : 0u, {}, 0};
  }
  static Value Int32(int32_t v) {
    return Value{Kind::Primitive, PrimitiveType::Int32, static_cast<uint32_t>(v), {}, 0};
  }
  static Value Int64(int64_t v) {
    return Value{Kind::Primitive, PrimitiveType::Int64, static_cast<uint64_t>(v), {}, 0};
  }
  bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  bool AsBool() const { return bits != 0; }
};

struct ClassObject {
  std::shared_ptr<const ClassInfo> info;
  std::vector<Value> values;  // in member order
  // The value of the first member of that name; nullptr when there is none.
  const Value* Member(std::string_view name) const;
};

struct ArrayObject {
  BinaryType element = BinaryType::Object;  // Primitive, String or Object
  PrimitiveType primitive = PrimitiveType::None;
  std::vector<Value> items;
};

using Object = std::variant<ClassObject, std::string, ArrayObject>;

struct Document {
  int32_t rootId = 1;
  int32_t headerId = -1;
  std::map<int32_t, std::string> libraries;  // id -> assembly name
  std::map<int32_t, Object> objects;         // id -> object

  const Object* Find(int32_t id) const;
  // The class object with that id, nullptr when the id is no class object.
  const ClassObject* FindClass(int32_t id) const;
};

// Bounds of the reader: inline nesting (BinaryFormatter itself nests only
// strings; objects go by reference) and the objects, libraries and values a
// stream may describe, which run-length nulls could otherwise inflate from a
// few bytes.
inline constexpr size_t kMaxDepth = 64;
inline constexpr size_t kMaxValues = size_t{1} << 18;

// Reads one stream: header, records, up to MessageEnd; bytes after it are
// left unread, as BinaryFormatter leaves them. Every reference is resolved
// (forward ones too) and the root is a class object.
Result<Document> Read(std::span<const uint8_t> bytes);

// Writes the graph reachable from the root as BinaryFormatter does: the
// header, each library just before its first class, the root, its members in
// order (strings inline where first seen, other objects by MemberReference
// and then written in the order first referenced), ClassWithId for a class
// seen before, runs of null array items folded, MessageEnd.
std::vector<uint8_t> Write(const Document& doc);

// The human name of a fault, for messages.
const char* FaultName(Fault fault);

}  // namespace eng::nrbf
