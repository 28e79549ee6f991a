/*
 * Reads a .NET BinaryFormatter stream into a Document, a set of objects and libraries keyed by id,
 * and writes a Document back as such a stream. Reader goes through the bytes once, keeping
 * half-filled classes and arrays on its own stack, and checks references at the end because a
 * stream may refer forward. Values hold ids rather than pointers, so cyclic graphs need no special
 * care. Writer starts at the root and follows references through a queue. The two share the tables
 * of type sizes and of which record fits which slot.
 */
#include "platform/Nrbf.h"

#include <algorithm>
#include <deque>
#include <set>

namespace eng::nrbf {

const Value* ClassObject::Member(std::string_view name) const {
  if (!info) return nullptr;
  // Also bounded by the values, which can be fewer than the members; a member without a value
  // gives null, like an unknown name.
  for (size_t i = 0; i < info->members.size() && i < values.size(); ++i)
    if (info->members[i].name == name) return &values[i];
  return nullptr;
}

const Object* Document::Find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const ClassObject* Document::FindClass(int32_t id) const {
  const Object* o = Find(id);
  // Null both when the id is absent and when it names a string or an array.
  return o ? std::get_if<ClassObject>(o) : nullptr;
}

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::Truncated:
      return "truncated";
    case Fault::NoMessageEnd:
      return "no message end";
    case Fault::BadHeader:
      return "bad header";
    case Fault::UnknownRecord:
      return "unknown record";
    case Fault::UnsupportedRecord:
      return "unsupported record";
    case Fault::UnexpectedRecord:
      return "unexpected record";
    case Fault::BadType:
      return "bad type";
    case Fault::BadLength:
      return "bad length";
    case Fault::DuplicateId:
      return "duplicate id";
    case Fault::MissingObject:
      return "missing object";
    case Fault::MissingMetadata:
      return "missing metadata";
    case Fault::MissingLibrary:
      return "missing library";
    case Fault::TooDeep:
      return "too deep";
    case Fault::TooLarge:
      return "too large";
    case Fault::WrongShape:
      return "wrong shape";
  }
  // Reached for a value outside the enum; the switch has no default.
  return "unknown fault";
}

namespace {

// The fewest bytes a primitive of that type takes, 0 for a byte that names none.
size_t MinSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:     // 1 to 4 bytes of UTF-8
    case PrimitiveType::Decimal:  // a length-prefixed string
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    // Zero marks a byte that names no readable type. PrimitiveTypeByte refuses it, which also
    // keeps the division by MinSize in ObjectRecord away from zero.
    default:
      return 0;
  }
}

bool IsVariableSize(PrimitiveType t) {
  return t == PrimitiveType::Char || t == PrimitiveType::Decimal;
}

bool IsClassRecord(RecordType t) {
  return t == RecordType::ClassWithId || t == RecordType::SystemClassWithMembersAndTypes ||
         t == RecordType::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType t) {
  return t == RecordType::ArraySinglePrimitive || t == RecordType::ArraySingleObject ||
         t == RecordType::ArraySingleString;
}

// Known does not mean supported: this just lets Unwanted choose between its faults.
bool IsKnownRecord(uint8_t t) {
  return t <= 17 || t == 21 || t == 22;
}

// Whether an object record may stand in a slot declared as `slot`.
bool Fits(BinaryType slot, RecordType record) {
  // A slot typed Object takes any record that reaches this check; the other slot types each accept
  // their own kind.
  if (slot == BinaryType::Object) return true;
  if (record == RecordType::BinaryObjectString) return slot == BinaryType::String;
  if (IsClassRecord(record)) return slot == BinaryType::Class || slot == BinaryType::SystemClass;
  if (record == RecordType::ArraySinglePrimitive) return slot == BinaryType::PrimitiveArray;
  if (record == RecordType::ArraySingleString) return slot == BinaryType::StringArray;
  if (record == RecordType::ArraySingleObject) return slot == BinaryType::ObjectArray;
  return false;
}

std::string Quote(const std::string& s) {
  // Names come from the stream and can be very long, so a message carries at most 64 bytes of one.
  return "\"" + s.substr(0, 64) + "\"";
}

// A single-use parser. pos_ never passes the end of b_, failed_ stays set once raised, and the
// helpers return false so that callers can stop at once. Nested objects use stack_ instead of
// recursion, so deep input does not consume the call stack.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : b_(bytes) {}

  Result<Document> Run() {
    // BinaryFormatter stops at MessageEnd and never looks at what follows
    // (a saved game padded by its store still reads); so do we.
    if (Header()) Records();
    if (!failed_) Resolve();
    if (failed_) return Result<Document>{std::nullopt, error_};
    return Result<Document>{std::move(doc_), {}};
  }

 private:
  // A slot being filled: the member values of a class, or the items of an array.
  struct Frame {
    int32_t id;
    // Points into the object stored in doc_.objects, so that container must keep its elements in
    // place while later objects are added.
    std::vector<Value>* values;
    const ClassInfo* info;  // nullptr for an array
    BinaryType element;     // an array's item kind
    // The frame is complete when values has grown to this size.
    size_t count;
  };

  bool Fail(Fault fault, std::string message) {
    // The first fault is the one kept, with the offset where it was met. Returning false lets
    // callers write return Fail(...).
    if (!failed_) error_ = Error{fault, pos_, std::move(message)};
    failed_ = true;
    return false;
  }

  bool Need(size_t n, const std::string& where) {
    // Subtracting from the size, rather than adding n to pos_, cannot overflow.
    if (b_.size() - pos_ >= n) return true;
    return Fail(Fault::Truncated, "end of stream inside " + where);
  }

  size_t Remaining() const { return b_.size() - pos_; }

  bool Le(size_t n, uint64_t& out, const std::string& where) {
    if (!Need(n, where)) return false;
    out = 0;
    // The lowest byte comes first: 2C 01 00 00 gives 0x12C, or 300. The position moves only after
    // a successful read.
    for (size_t i = 0; i < n; ++i) out |= uint64_t{b_[pos_ + i]} << (8 * i);
    pos_ += n;
    return true;
  }

  bool U8(uint8_t& out, const std::string& where) {
    uint64_t v = 0;
    if (!Le(1, v, where)) return false;
    out = static_cast<uint8_t>(v);
    return true;
  }

  bool I32(int32_t& out, const std::string& where) {
    uint64_t v = 0;
    if (!Le(4, v, where)) return false;
    // Narrowed to 32 bits before the sign is applied, so FF FF FF FF becomes -1.
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }

  // A count that must be 0 or more and fit what remains at `perItem` bytes each.
  bool Count(int32_t& out, size_t perItem, const std::string& what) {
    if (!I32(out, what)) return false;
    if (out < 0) return Fail(Fault::BadLength, what + " is negative (" + std::to_string(out) + ")");
    // Dividing what remains avoids overflow from multiplying the count: 20 bytes left at 8 each
    // allow 2 items. A perItem of 0 skips this test, and the caller then has to bound the count
    // itself.
    if (perItem != 0 && static_cast<size_t>(out) > Remaining() / perItem)
      return Fail(Fault::BadLength, what + " of " + std::to_string(out) + " cannot fit the " +
                                        std::to_string(Remaining()) + " bytes left");
    return true;
  }

  // A 7-bit length prefix (low groups first, at most 5 bytes) and UTF-8 bytes.
  bool Str(std::string& out, const std::string& what) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t byte = 0;
      if (!U8(byte, "the length of " + what)) return false;
      // The fifth byte starts at bit 28, so only its low 3 bits fit in a 31-bit length. A set
      // continuation bit is over 0x07 too, which ends the loop at five bytes.
      if (i == 4 && byte > 0x07)
        return Fail(Fault::BadLength, "the length of " + what + " is over 2^31-1");
      // AC 02 gives 44 from the first byte plus 2 << 7 from the second, 300 in all.
      length |= uint32_t{byte & 0x7fu} << (7 * i);
      if (!(byte & 0x80)) break;
    }
    // Checked before the copy, so a huge claimed length allocates nothing.
    if (length > Remaining())
      return Fail(Fault::Truncated, "end of stream inside " + what + " (its length is " +
                                        std::to_string(length) + ", " +
                                        std::to_string(Remaining()) + " bytes left)");
    out.assign(reinterpret_cast<const char*>(b_.data() + pos_), length);
    pos_ += length;
    return true;
  }

  bool PrimitiveTypeByte(PrimitiveType& out, const std::string& what) {
    uint8_t t = 0;
    if (!U8(t, what)) return false;
    out = static_cast<PrimitiveType>(t);
    // The cast above accepts any byte; this is where one that names no type is caught.
    if (MinSize(out) == 0)
      return Fail(Fault::BadType, what + " names no primitive type (" + std::to_string(t) + ")");
    return true;
  }

  // Decimal and Char keep their bytes in text, and the other types keep raw bits. The bits are not
  // sign-extended: an Int16 of -1 is held as 0xFFFF, and whoever uses it must convert by type.
  bool Primitive(PrimitiveType type, Value& out, const std::string& where) {
    out = Value{Value::Kind::Primitive, type, 0, {}, 0};
    if (type == PrimitiveType::Decimal) return Str(out.text, "a Decimal in " + where);
    if (type == PrimitiveType::Char) {
      uint8_t lead = 0;
      if (!Need(1, where)) return false;
      lead = b_[pos_];
      // The lead byte gives the length: E2 is 1110 0010, so 3 bytes. A continuation byte such as
      // 80 cannot start a character and gives 0.
      size_t n = lead < 0x80             ? 1
                 : (lead & 0xe0) == 0xc0 ? 2
                 : (lead & 0xf0) == 0xe0 ? 3
                 : (lead & 0xf8) == 0xf0 ? 4
                                         : 0;
      if (n == 0) return Fail(Fault::BadType, "a Char in " + where + " is not UTF-8");
      if (!Need(n, where)) return false;
      out.text.assign(reinterpret_cast<const char*>(b_.data() + pos_), n);
      pos_ += n;
      return true;
    }
    if (!Le(MinSize(type), out.bits, where)) return false;
    // Any nonzero byte becomes 1, so a Boolean is held in one form and written back that way.
    if (type == PrimitiveType::Boolean) out.bits = out.bits != 0;
    return true;
  }

  bool CountValues(size_t n) {
    // values_ never exceeds kMaxValues, so the subtraction cannot wrap.
    if (n > kMaxValues - values_)
      return Fail(Fault::TooLarge,
                  "more than " + std::to_string(kMaxValues) + " values in one stream");
    values_ += n;
    return true;
  }

  bool Header() {
    uint8_t tag = 0;
    if (!U8(tag, "the serialization header")) return false;
    if (tag != static_cast<uint8_t>(RecordType::SerializationHeader))
      return Fail(Fault::BadHeader, "the stream does not start with a serialization header");
    int32_t major = 0, minor = 0;
    // The fields have a fixed order: root id, header id, major version, minor version.
    if (!I32(doc_.rootId, "the serialization header") ||
        !I32(doc_.headerId, "the serialization header") ||
        !I32(major, "the serialization header") || !I32(minor, "the serialization header"))
      return false;
    if (major != 1 || minor != 0)
      return Fail(Fault::BadHeader, "format version " + std::to_string(major) + "." +
                                        std::to_string(minor) + ", not 1.0");
    return true;
  }

  // Objects and libraries count against the value budget too, so a stream of
  // small records cannot grow the maps without bound.
  bool NewId(int32_t id, const char* what) {
    // Objects and libraries share one id space. The id is not stored here; the caller does that
    // when it adds the entry.
    if (doc_.objects.count(id) || doc_.libraries.count(id))
      return Fail(Fault::DuplicateId,
                  std::string(what) + " id " + std::to_string(id) + " is used twice");
    return CountValues(1);
  }

  bool Library() {
    int32_t id = 0;
    std::string name;
    if (!I32(id, "a library record") || !Str(name, "a library name") || !NewId(id, "library"))
      return false;
    doc_.libraries.emplace(id, std::move(name));
    return true;
  }

  // ClassInfo, MemberTypeInfo and (for a user class) the library id.
  bool Metadata(RecordType type, ClassInfo& info) {
    int32_t count = 0;
    if (!Str(info.name, "a class name")) return false;
    // Each member needs at least a name length and a type byte.
    if (!Count(count, 2, "the member count of " + Quote(info.name))) return false;
    // Count has already required two bytes of input per member, which bounds this allocation.
    info.members.resize(static_cast<size_t>(count));
    for (auto& m : info.members)
      if (!Str(m.name, "a member name of " + Quote(info.name))) return false;
    // The stream lists the names first, then the type bytes, then the extra type details, so three
    // passes over the members are needed.
    for (auto& m : info.members) {
      uint8_t t = 0;
      if (!U8(t, "the member types of " + Quote(info.name))) return false;
      // Keeps the cast below within the declared values of BinaryType.
      if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray))
        return Fail(Fault::BadType,
                    "member " + Quote(m.name) + " has an unknown binary type " + std::to_string(t));
      m.type = static_cast<BinaryType>(t);
    }
    // Only these four kinds carry details. The others, such as String or Object, add no bytes, and
    // reading some for them would misalign what follows.
    for (auto& m : info.members) {
      const std::string where = "the type of member " + Quote(m.name);
      if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray) {
        if (!PrimitiveTypeByte(m.primitive, where)) return false;
      } else if (m.type == BinaryType::SystemClass) {
        if (!Str(m.className, where)) return false;
      } else if (m.type == BinaryType::Class) {
        if (!Str(m.className, where) || !I32(m.classLibraryId, where)) return false;
      }
    }
    info.system = type == RecordType::SystemClassWithMembersAndTypes;
    if (!info.system) {
      if (!I32(info.libraryId, "the library id of " + Quote(info.name))) return false;
      // A library record must come earlier in the stream; Slot allows one just before the object
      // that needs it.
      if (!doc_.libraries.count(info.libraryId))
        return Fail(Fault::MissingLibrary, "class " + Quote(info.name) + " names library " +
                                               std::to_string(info.libraryId) +
                                               ", not declared before it");
    }
    return true;
  }

  // Reads an object record after its type byte. Its own values that follow
  // inline become `child`, to be walked after the caller has taken the id.
  bool ObjectRecord(RecordType type, int32_t& id, std::optional<Frame>& child) {
    // Stays empty for strings and primitive arrays, which are read whole here and leave nothing to
    // walk.
    child.reset();
    if (type == RecordType::BinaryObjectString) {
      std::string text;
      if (!I32(id, "a string record") || !NewId(id, "object") || !Str(text, "a string record"))
        return false;
      doc_.objects.emplace(id, std::move(text));
      return true;
    }
    if (IsClassRecord(type)) {
      std::shared_ptr<const ClassInfo> info;
      if (!I32(id, "a class record") || !NewId(id, "object")) return false;
      if (type == RecordType::ClassWithId) {
        int32_t metadataId = 0;
        if (!I32(metadataId, "a class record")) return false;
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end())
          return Fail(Fault::MissingMetadata, "object " + std::to_string(id) +
                                                  " reuses the class of object " +
                                                  std::to_string(metadataId) + ", not seen before");
        // The class description is shared, not copied. Writer recognises a repeated class by this
        // pointer and can then use the short record again.
        info = it->second;
      } else {
        auto fresh = std::make_shared<ClassInfo>();
        if (!Metadata(type, *fresh)) return false;
        info = std::move(fresh);
      }
      // Every member value takes at least one byte.
      if (info->members.size() > Remaining())
        return Fail(Fault::Truncated,
                    "end of stream inside the member values of " + Quote(info->name));
      // Charged before the values are reserved, so a stream over the budget fails without that
      // allocation.
      if (!CountValues(info->members.size())) return false;
      // Stored under this object's id even when the class was reused, so a later record may name
      // either object as its source.
      metadata_.emplace(id, info);
      // The object goes into the document before its values are read: the frame needs its final
      // address, and a nested record repeating its id is then caught.
      auto& obj =
          std::get<ClassObject>(doc_.objects.emplace(id, ClassObject{info, {}}).first->second);
      obj.values.reserve(info->members.size());
      // With info set, Slot takes each type from the members, so the element kind given here is
      // not consulted.
      child = Frame{id, &obj.values, info.get(), BinaryType::Object, info->members.size()};
      return true;
    }
    // The single-dimension arrays.
    int32_t length = 0;
    if (!I32(id, "an array record") || !NewId(id, "object")) return false;
    ArrayObject array;
    if (type == RecordType::ArraySinglePrimitive) {
      array.element = BinaryType::Primitive;
      // The type byte comes after the length, so the length is checked once the type is known.
      if (!Count(length, 0, "an array length") ||
          !PrimitiveTypeByte(array.primitive, "an array's item type"))
        return false;
      // Must come before the resize: with 10 bytes left, an Int32 array can have at most 2 items.
      if (static_cast<size_t>(length) > Remaining() / MinSize(array.primitive))
        return Fail(Fault::BadLength, "array length " + std::to_string(length) +
                                          " cannot fit the " + std::to_string(Remaining()) +
                                          " bytes left");
      if (!CountValues(static_cast<size_t>(length))) return false;
      array.items.resize(static_cast<size_t>(length));
      const std::string where = "the items of array " + std::to_string(id);
      if (!IsVariableSize(array.primitive)) {
        // Fixed-size items: the length check above already covers them all.
        for (auto& item : array.items) Primitive(array.primitive, item, where);
      } else {
        for (auto& item : array.items)
          if (!Primitive(array.primitive, item, where)) return false;
      }
      doc_.objects.emplace(id, std::move(array));
      return true;
    }
    // A primitive array has returned by now; these two kinds hold records, which are walked
    // through a frame.
    array.element = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    if (!Count(length, 0, "an array length")) return false;
    // Runs of nulls let a few bytes stand for many items: the value budget bounds them.
    if (!CountValues(static_cast<size_t>(length))) return false;
    auto& stored = std::get<ArrayObject>(doc_.objects.emplace(id, std::move(array)).first->second);
    // Null runs make it valid for the length to exceed the bytes left, so the reservation takes
    // the smaller: 500 claimed items with 10 bytes left reserve 10.
    stored.items.reserve(std::min<size_t>(static_cast<size_t>(length), Remaining()));
    child = Frame{id, &stored.items, nullptr, stored.element, static_cast<size_t>(length)};
    return true;
  }

  bool Push(std::optional<Frame>& child) {
    // No child means the record was complete in itself, which counts as success.
    if (!child) return true;
    if (stack_.size() >= kMaxDepth)
      return Fail(Fault::TooDeep,
                  "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    stack_.push_back(*child);
    return true;
  }

  std::string Where(const Frame& f) const {
    return (f.info ? "the member values of object " : "the items of array ") +
           std::to_string(f.id) + (f.info ? " (" + f.info->name + ")" : std::string());
  }

  // The records between the header and MessageEnd.
  void Records() {
    while (!failed_) {
      // An open frame is served before anything else, so the code below sees only records that
      // stand outside an object. Each turn fills slots of one frame, reads a library or closes a
      // frame.
      if (!stack_.empty()) {
        Slot();
        continue;
      }
      if (pos_ == b_.size()) {
        Fail(Fault::NoMessageEnd, "end of stream before MessageEnd");
        return;
      }
      const uint8_t tag = b_[pos_++];
      const auto type = static_cast<RecordType>(tag);
      // Ends the read only when no frame is open. Inside one, Slot meets this type and reports it
      // as unexpected.
      if (type == RecordType::MessageEnd) return;
      if (type == RecordType::BinaryLibrary) {
        Library();
      } else if (type == RecordType::BinaryObjectString || IsClassRecord(type) ||
                 IsArrayRecord(type)) {
        int32_t id = 0;
        std::optional<Frame> child;
        if (ObjectRecord(type, id, child)) Push(child);
      } else {
        Unwanted(tag, "between objects");
      }
    }
  }

  // Sorts a record that cannot be used into three faults: a type the format does not have, one
  // this reader does not support, and one that is supported but misplaced, such as a null between
  // objects.
  void Unwanted(uint8_t tag, const std::string& where) {
    --pos_;  // the offset names the record's type byte
    if (!IsKnownRecord(tag))
      Fail(Fault::UnknownRecord, "unknown record type " + std::to_string(tag) + " " + where);
    else if (tag == 2 || tag == 3 || tag == 7 || tag == 21 || tag == 22)
      Fail(Fault::UnsupportedRecord,
           "record type " + std::to_string(tag) + " " + where + " is not supported");
    else
      Fail(Fault::UnexpectedRecord,
           "record type " + std::to_string(tag) + " cannot stand " + where);
  }

  // Fills the next slot of the innermost frame.
  void Slot() {
    // A copy, because popping or pushing on stack_ would invalidate a reference. The values
    // pointer in the copy still reaches the stored object.
    Frame f = stack_.back();
    // Closing a frame takes a turn of its own, which also covers a class without members and an
    // empty array.
    if (f.values->size() == f.count) {
      stack_.pop_back();
      return;
    }
    // The number of values so far is the index of the next member, so each filled slot must push
    // exactly one value.
    const MemberInfo* member = f.info ? &f.info->members[f.values->size()] : nullptr;
    const BinaryType slot = member ? member->type : f.element;
    const std::string where = Where(f);
    // The class already declares the type, so the value follows bare, with no record byte before
    // it.
    if (member && slot == BinaryType::Primitive) {
      Value v;
      if (Primitive(member->primitive, v, where)) f.values->push_back(std::move(v));
      return;
    }
    if (pos_ == b_.size()) {
      Fail(Fault::Truncated, "end of stream inside " + where);
      return;
    }
    const uint8_t tag = b_[pos_++];
    const auto type = static_cast<RecordType>(tag);
    switch (type) {
      case RecordType::BinaryLibrary:
        // Nothing is pushed, so the next call meets the same slot again and reads the record after
        // the library.
        Library();  // it precedes the record that fills the slot
        return;
      case RecordType::ObjectNull:
        f.values->push_back(Value::Null());
        return;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        // Runs are accepted in arrays only; a null member needs its own ObjectNull.
        if (member) return Unwanted(tag, "among the member values of a class");
        uint64_t run = 0;
        if (!Le(type == RecordType::ObjectNullMultiple ? 4 : 1, run, "a run of nulls")) return;
        const size_t left = f.count - f.values->size();
        // With 2 of 5 items filled, 3 are left and a run of 4 is refused. A run of 0 would fill
        // nothing, so it is refused too.
        if (run == 0 || run > left || (type == RecordType::ObjectNullMultiple && run > INT32_MAX)) {
          Fail(Fault::BadLength, "a run of " + std::to_string(run) + " nulls in " + where +
                                     " with " + std::to_string(left) + " items left");
          return;
        }
        // The added items are default-made, so a default Value must be a null, as Writer's kNull
        // also assumes.
        f.values->resize(f.values->size() +
                         run);  // the array's items were counted when it was read
        return;
      }
      case RecordType::MemberReference: {
        int32_t id = 0;
        if (!I32(id, "a member reference")) return;
        // The target may come later in the stream, so the check waits for Resolve. The offset
        // steps back over four id bytes and the type byte.
        references_.emplace_back(id, pos_ - 5);
        f.values->push_back(Value::Ref(id));
        return;
      }
      case RecordType::MemberPrimitiveTyped: {
        // Only an Object slot leaves the primitive's type open, so only there does the record name
        // it.
        if (slot != BinaryType::Object) return Unwanted(tag, "in a slot not typed Object");
        PrimitiveType t = PrimitiveType::None;
        Value v;
        if (PrimitiveTypeByte(t, "a typed primitive") && Primitive(t, v, where))
          f.values->push_back(std::move(v));
        return;
      }
      default:
        break;
    }
    if (type == RecordType::BinaryObjectString || IsClassRecord(type) || IsArrayRecord(type)) {
      if (!Fits(slot, type)) {
        // Back to the type byte, so that the reported offset names the record itself.
        --pos_;
        Fail(Fault::BadType, "record type " + std::to_string(tag) + " in a slot of binary type " +
                                 std::to_string(static_cast<int>(slot)) + " in " + where);
        return;
      }
      int32_t id = 0;
      std::optional<Frame> child;
      if (!ObjectRecord(type, id, child)) return;
      // The parent's slot is filled before the child's frame goes on the stack. When the child is
      // done, the parent carries on with its next slot.
      f.values->push_back(Value::Ref(id));
      Push(child);
      return;
    }
    Unwanted(tag, "in " + where);
  }

  // Runs once the stream has been read without a fault. It sets error_ directly because Fail would
  // record the end position instead of the place of the bad reference.
  void Resolve() {
    for (const auto& [id, at] : references_) {
      if (!doc_.objects.count(id)) {
        error_ = Error{Fault::MissingObject, at,
                       "a member reference to object " + std::to_string(id) +
                           ", which the stream never defines"};
        failed_ = true;
        return;
      }
    }
    // The root may be missing or be a string or array; the two cases give different faults.
    if (!doc_.FindClass(doc_.rootId)) {
      error_ =
          Error{doc_.Find(doc_.rootId) ? Fault::WrongShape : Fault::MissingObject, 0,
                "the root object " + std::to_string(doc_.rootId) +
                    (doc_.Find(doc_.rootId) ? " is not a class object" : " is not in the stream")};
      failed_ = true;
    }
  }

  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  bool failed_ = false;
  Error error_;
  Document doc_;
  std::vector<Frame> stack_;
  // Keyed by the id of an object of that class, which is how ClassWithId refers to it.
  std::map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  std::vector<std::pair<int32_t, size_t>> references_;  // id, offset of the reference
  // Members, array items, objects and libraries counted so far against kMaxValues.
  size_t values_ = 0;
};

// Writes the objects reachable from the root under their existing ids; others are left out. It
// keeps a reference to the document, which must outlive it, and Run moves the output away, so an
// instance serves once.
class Writer {
 public:
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::vector<uint8_t> Run() {
    U8(RecordType::SerializationHeader);
    I32(doc_.rootId);
    I32(doc_.headerId);
    I32(1);
    I32(0);
    Enqueue(doc_.rootId);
    // Objects are written one after another at the top level, so a long chain of references causes
    // neither deep recursion here nor deep nesting for Reader.
    while (!queue_.empty()) {
      const int32_t id = queue_.front();
      queue_.pop_front();
      if (const Object* o = doc_.Find(id)) WriteObject(id, *o);
    }
    U8(RecordType::MessageEnd);
    return std::move(out_);
  }

 private:
  void U8(uint8_t v) { out_.push_back(v); }
  void U8(RecordType t) { out_.push_back(static_cast<uint8_t>(t)); }
  void Le(uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { Le(static_cast<uint32_t>(v), 4); }
  void Str(const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    // A do loop, since an empty string still needs its length byte of 0. For 300 it writes AC, the
    // low 7 bits with the continuation bit, then 02.
    do {
      U8(static_cast<uint8_t>((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
      n >>= 7;
    } while (n != 0);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  void Enqueue(int32_t id) {
    // An id is queued once at most, which is what ends the walk on a cyclic graph.
    if (seen_.insert(id).second) queue_.push_back(id);
  }

  // Written as the declared type, whatever the value says of itself.
  void Primitive(PrimitiveType type, const Value& v) {
    if (type == PrimitiveType::Decimal) return Str(v.text);
    if (type == PrimitiveType::Char) {
      out_.insert(out_.end(), v.text.begin(), v.text.end());
      return;
    }
    Le(v.bits, MinSize(type));
  }

  void Library(int32_t id) {
    auto it = doc_.libraries.find(id);
    // Each library is written once, at its first use; an id the document does not hold writes
    // nothing.
    if (it == doc_.libraries.end() || !librariesWritten_.insert(id).second) return;
    U8(RecordType::BinaryLibrary);
    I32(id);
    Str(it->second);
  }

  void WriteObject(int32_t id, const Object& o) {
    if (const auto* text = std::get_if<std::string>(&o)) {
      U8(RecordType::BinaryObjectString);
      I32(id);
      Str(*text);
    } else if (const auto* cls = std::get_if<ClassObject>(&o)) {
      WriteClass(id, *cls);
    } else {
      WriteArray(id, std::get<ArrayObject>(o));
    }
  }

  void WriteClass(int32_t id, const ClassObject& cls) {
    // The object must have its class info here; it is not checked for null.
    const ClassInfo& info = *cls.info;
    // Matched by address, not content: two equal descriptions held separately are each written in
    // full.
    auto known = metadataIds_.find(&info);
    if (known != metadataIds_.end()) {
      U8(RecordType::ClassWithId);
      I32(id);
      I32(known->second);
    } else {
      metadataIds_.emplace(&info, id);
      // Libraries are records of their own, so they go out before the class record's type byte.
      // Reader requires the class's library to be declared by then.
      if (!info.system) Library(info.libraryId);
      for (const auto& m : info.members)
        if (m.type == BinaryType::Class) Library(m.classLibraryId);
      U8(info.system ? RecordType::SystemClassWithMembersAndTypes
                     : RecordType::ClassWithMembersAndTypes);
      I32(id);
      Str(info.name);
      I32(static_cast<int32_t>(info.members.size()));
      // Names, type bytes and type details go out in three separate passes, the order in which
      // Metadata reads them.
      for (const auto& m : info.members) Str(m.name);
      for (const auto& m : info.members) U8(static_cast<uint8_t>(m.type));
      for (const auto& m : info.members) {
        if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray) {
          U8(static_cast<uint8_t>(m.primitive));
        } else if (m.type == BinaryType::SystemClass || m.type == BinaryType::Class) {
          Str(m.className);
          if (m.type == BinaryType::Class) I32(m.classLibraryId);
        }
      }
      if (!info.system) I32(info.libraryId);
    }
    // Driven by the declared members: missing values are written from kNull and surplus ones are
    // dropped, so the count always matches the class description.
    for (size_t i = 0; i < info.members.size(); ++i) {
      const MemberInfo& m = info.members[i];
      static const Value kNull;
      const Value& v = i < cls.values.size() ? cls.values[i] : kNull;
      if (m.type == BinaryType::Primitive)
        Primitive(m.primitive, v);
      else
        Slot(m.type, v);
    }
  }

  void WriteArray(int32_t id, const ArrayObject& a) {
    U8(a.element == BinaryType::Primitive ? RecordType::ArraySinglePrimitive
       : a.element == BinaryType::String  ? RecordType::ArraySingleString
                                          : RecordType::ArraySingleObject);
    I32(id);
    // The full item count, nulls included; the runs below must add up to it.
    I32(static_cast<int32_t>(a.items.size()));
    if (a.element == BinaryType::Primitive) {
      U8(static_cast<uint8_t>(a.primitive));
      for (const auto& item : a.items) Primitive(a.primitive, item);
      return;
    }
    // Neighbouring nulls are joined. One uses ObjectNull, 2 to 255 the form with a one-byte count,
    // and 256 or more the form with four bytes, since 256 does not fit in one.
    for (size_t i = 0; i < a.items.size();) {
      size_t run = 0;
      while (i + run < a.items.size() && a.items[i + run].kind == Value::Kind::Null) ++run;
      if (run == 0) {
        Slot(a.element, a.items[i++]);
        continue;
      }
      if (run == 1) {
        U8(RecordType::ObjectNull);
      } else if (run < 256) {
        U8(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(run));
      } else {
        U8(RecordType::ObjectNullMultiple);
        I32(static_cast<int32_t>(run));
      }
      i += run;
    }
  }

  void Slot(BinaryType slot, const Value& v) {
    if (v.kind == Value::Kind::Null) return U8(RecordType::ObjectNull);
    if (v.kind == Value::Kind::Primitive) {
      // The slot does not fix the type here, so the value's own type is written ahead of it.
      U8(RecordType::MemberPrimitiveTyped);
      U8(static_cast<uint8_t>(v.type));
      return Primitive(v.type, v);
    }
    // Strings go inline where first met; everything else by reference.
    const Object* target = doc_.Find(v.target);
    // The insert has to come last: it marks the string as written, and a string that failed the
    // earlier tests must stay unmarked so that Enqueue below still queues it.
    if (target && std::holds_alternative<std::string>(*target) &&
        Fits(slot, RecordType::BinaryObjectString) && seen_.insert(v.target).second)
      return WriteObject(v.target, *target);
    U8(RecordType::MemberReference);
    I32(v.target);
    // The object itself follows later from Run's loop, so this is often a forward reference, which
    // Reader accepts.
    Enqueue(v.target);
  }

  const Document& doc_;
  std::vector<uint8_t> out_;
  std::deque<int32_t> queue_;
  std::set<int32_t> seen_;  // written, or queued to be
  std::set<int32_t> librariesWritten_;
  // For each class description already written, the id of the object that carried it in full.
  std::map<const ClassInfo*, int32_t> metadataIds_;
};

}  // namespace

Result<Document> Read(std::span<const uint8_t> bytes) {
  return Reader(bytes).Run();
}

// The bytes can differ from those once read: a class or array that was nested inline comes back as
// a reference, with its record placed later.
std::vector<uint8_t> Write(const Document& doc) {
  return Writer(doc).Run();
}

}  // namespace eng::nrbf
