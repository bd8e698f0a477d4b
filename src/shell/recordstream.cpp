/*
 * Encodes a value as a stream of length-prefixed messages, decodes such a stream back, and
 * replaces a file on disk with new bytes. On writing, each non-built-in type the value reaches
 * takes a process-wide id from a locked registry, gets one definition message led by its negated
 * id, and a last message carries the value's id and its non-zero fields as field-number steps. On
 * reading, definition messages fill a table until the first value message; a Compiler then pairs
 * the stream's types with the declared ones by field name into cached Plans, and DecodeRecord
 * follows those, skipping fields with no destination. One byte budget bounds what definitions and
 * plans may cost. ReplaceFile writes a temporary file, syncs it, may read it back, then renames it
 * over the target.
 */
#include "shell/recordstream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace vs::rs {

namespace {

// Errors from EncodeValue and the decoding entry points carry this prefix; Time's own errors and
// the file errors of ReplaceFile do not.
GameError Err(std::string text) { return GameError{"record stream: " + std::move(text)}; }

}  // namespace

// ---- the date ----

Time Time::FromUnix(std::int64_t unixSeconds, std::int64_t nanos, std::int32_t offsetSeconds) {
  Time t;
  // The addition is done unsigned, so a far-off unixSeconds wraps instead of overflowing a signed
  // value.
  t.seconds = static_cast<std::int64_t>(static_cast<std::uint64_t>(unixSeconds) + kUnixToInternal);
  t.nanoseconds = nanos;
  t.offset = offsetSeconds;
  // UTCFromUnix sets this afterwards; when it is set, Wall ignores offset and AppendEncoding
  // writes the UTC marker.
  t.utc = false;
  return t;
}

Time Time::UTCFromUnix(std::int64_t unixSeconds, std::int64_t nanos) {
  Time t = FromUnix(unixSeconds, nanos, 0);
  t.utc = true;
  return t;
}

Time::Civil Time::Wall() const {
  // 128-bit, so adding the offset to any 64-bit seconds value cannot overflow.
  __int128 local = static_cast<__int128>(seconds) + (utc ? 0 : offset);
  __int128 days = local / 86400;
  __int128 rest = local % 86400;
  // Division truncates toward zero; this turns it into floor division, so a moment before midnight
  // falls on the previous day: local -1 gives days -1 and rest 86399, which is 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days since 1970-01-01, then the civil date of the proleptic Gregorian calendar.
  std::int64_t z = static_cast<std::int64_t>(days - 719162) + 719468;
  // Floor division for negative z, so doe on the next line always lies in 0..146096.
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  Civil c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so mp 10 and 11 are January and February, and the year of those
  // days is one more.
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
  // rest is in 0..86399 here, so it fits an int.
  auto s = static_cast<int>(rest);
  c.hour = s / 3600;
  c.minute = s / 60 % 60;
  c.second = s % 60;
  return c;
}

// The layout is big-endian: a version byte, 8 bytes of seconds, 4 of nanoseconds, and 2 of whole
// offset minutes (-1 for UTC). Version 2 adds one byte of leftover seconds, giving 15 or 16 bytes,
// exactly the lengths DecodeFrom demands.
MaybeError Time::AppendEncoding(std::vector<std::uint8_t>& out) const {
  std::uint8_t version = 1;
  std::int32_t minutes = -1;  // UTC itself
  std::int8_t rest = 0;
  if (!utc) {
    // Division truncates toward zero, so minutes and rest share the offset's sign. An offset of
    // -5430 gives minutes -90 and rest -30, and DecodeFrom sums these back as -90*60 - 30.
    minutes = offset / 60;
    rest = static_cast<std::int8_t>(offset % 60);
    if (rest != 0) version = 2;
    // Minus one minute exactly would read back as UTC.
    if (minutes < -32768 || minutes > 32767 || offset == -60) return GameError{"a zone offset that cannot be written"};
  }
  // Every check comes before the first push, so on error out is left as it was.
  if (nanoseconds < 0 || nanoseconds > 0xFFFFFFFFll) return GameError{"nanoseconds that cannot be written"};
  out.push_back(version);
  auto s = static_cast<std::uint64_t>(seconds);
  for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(s >> (8 * i)));
  auto ns = static_cast<std::uint32_t>(nanoseconds);
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(ns >> (8 * i)));
  // A negative minute count is stored in two's complement, so -1 goes out as 0xFF 0xFF.
  auto m = static_cast<std::uint16_t>(static_cast<std::int16_t>(minutes));
  out.push_back(static_cast<std::uint8_t>(m >> 8));
  out.push_back(static_cast<std::uint8_t>(m));
  if (version == 2) out.push_back(static_cast<std::uint8_t>(rest));
  return std::nullopt;
}

MaybeError Time::DecodeFrom(std::span<const std::uint8_t> b) {
  if (b.empty()) return GameError{"an empty date"};
  std::size_t want;
  if (b[0] == 1) {
    want = 15;
  } else if (b[0] == 2) {
    want = 16;
  } else {
    return GameError{"a date of an unknown version"};
  }
  if (b.size() != want) return GameError{"a date of the wrong length"};
  // Every check comes first, so a failed decode leaves this Time untouched.
  std::uint64_t s = 0;
  for (int i = 1; i <= 8; ++i) s = (s << 8) | b[i];
  std::uint32_t ns = 0;
  for (int i = 9; i <= 12; ++i) ns = (ns << 8) | b[i];
  auto minutes = static_cast<std::int16_t>(static_cast<std::uint16_t>((b[13] << 8) | b[14]));
  std::int8_t rest = want == 16 ? static_cast<std::int8_t>(b[15]) : 0;
  seconds = static_cast<std::int64_t>(s);
  nanoseconds = ns;
  // Only minutes -1 with no leftover seconds is UTC, which is why AppendEncoding refuses an offset
  // of exactly -60.
  utc = minutes == -1 && rest == 0;
  offset = utc ? 0 : minutes * 60 + rest;
  return std::nullopt;
}

// ---- type ids ----

namespace {

// ids is keyed by the TypeInfo's address, so a type keeps one id for the life of the process,
// until ResetTypeIdsForTesting. Two TypeInfo objects with the same name still get different ids.
struct IdRegistry {
  std::mutex mu;
  std::unordered_map<const TypeInfo*, std::int64_t> ids;
  std::int64_t next = kFirstUserId;
};

IdRegistry& Registry() {
  // A function-local static is built on first use, and C++ makes that first construction
  // thread-safe.
  static IdRegistry r;
  return r;
}

// Zero means the type is not built-in; Allocate and AllocatedTypeId rely on this to fall through
// to the registry.
std::int64_t BuiltinId(const TypeInfo& t) {
  switch (t.kind) {
    case Kind::Bool: return kBoolId;
    case Kind::Int: return kIntId;
    case Kind::Uint: return kUintId;
    case Kind::Float: return kFloatId;
    case Kind::Bytes: return kBytesId;
    case Kind::String: return kStringId;
    default: return 0;
  }
}

// A record takes its id before its fields' types are looked at, an array or
// list after its element type, a self-encoded type at once; field order,
// depth first.
std::int64_t Allocate(IdRegistry& reg, const TypeInfo& t) {
  if (std::int64_t b = BuiltinId(t)) return b;
  if (auto it = reg.ids.find(&t); it != reg.ids.end()) return it->second;
  switch (t.kind) {
    case Kind::Record: {
      // The id is entered before the fields are visited, so a field type that leads back to this
      // record finds it in the map instead of recursing without end.
      std::int64_t id = reg.next++;
      reg.ids.emplace(&t, id);
      for (const FieldInfo& f : t.fields) Allocate(reg, f.slot.Type());
      return id;
    }
    case Kind::Array:
    case Kind::List: {
      // The element is numbered first, so its id is lower than that of its array or list unless it
      // leads back to it.
      Allocate(reg, t.elem.Type());
      // Without this second lookup, a type reached again through its own element would take a
      // second id.
      if (auto it = reg.ids.find(&t); it != reg.ids.end()) return it->second;  // reached through its element
      std::int64_t id = reg.next++;
      reg.ids.emplace(&t, id);
      return id;
    }
    default: {
      std::int64_t id = reg.next++;
      reg.ids.emplace(&t, id);
      return id;
    }
  }
}

}  // namespace

// The map and the counter are reset under the lock, so the next type allocated again receives
// kFirstUserId.
void ResetTypeIdsForTesting() {
  IdRegistry& reg = Registry();
  std::lock_guard lock(reg.mu);
  reg.ids.clear();
  reg.next = kFirstUserId;
}

// This only looks an id up: a type that has never been encoded reports 0.
std::int64_t AllocatedTypeId(const TypeInfo& t) {
  if (std::int64_t b = BuiltinId(t)) return b;
  IdRegistry& reg = Registry();
  std::lock_guard lock(reg.mu);
  auto it = reg.ids.find(&t);
  return it == reg.ids.end() ? 0 : it->second;
}

void AppendUint(std::vector<std::uint8_t>& out, std::uint64_t v) { detail::Writer(out).Uint(v); }
void AppendInt(std::vector<std::uint8_t>& out, std::int64_t v) { detail::Writer(out).Int(v); }
void AppendFloat(std::vector<std::uint8_t>& out, double v) { detail::Writer(out).Float(v); }

namespace detail {

// A deque never moves its elements when one is appended, so the returned reference stays valid
// while later calls add more.
const TypeInfo& Keep(TypeInfo&& t) {
  static std::mutex mu;
  static std::deque<TypeInfo> kept;
  std::lock_guard lock(mu);
  kept.push_back(std::move(t));
  return kept.back();
}

// For example, ArrayTypeName(4, "int") gives "[4]int".
std::string ArrayTypeName(std::size_t length, const std::string& elem) {
  return "[" + std::to_string(length) + "]" + elem;
}
std::string ListTypeName(const std::string& elem) { return "[]" + elem; }
std::string ReferenceTypeName(const std::string& target) { return "*" + target; }

// ---- writing ----

namespace {

// The steps of one record being written.
struct RecordOut {
  Writer& w;
  // Starting at -1 makes field 0 go out as step 1. Each later step is the distance from the
  // previous field, so At must be called with rising field numbers.
  std::int64_t last = -1;
  void At(std::int64_t field) {
    w.Uint(static_cast<std::uint64_t>(field - last));
    last = field;
  }
  // A zero step ends the record; a real step is never zero because field numbers rise.
  void End() { w.Uint(0); }
};

// One message: its byte count, then what body writes.
template <class F>
void WriteMessage(Writer& w, F&& body) {
  std::vector<std::uint8_t>& out = w.Out();
  std::size_t start = out.size();
  // Nine bytes are reserved for the count, the most an unsigned integer takes here: a lead byte
  // and up to eight more, as FileSource reads it.
  out.resize(start + 9);
  body();
  std::size_t len = out.size() - start - 9;
  std::vector<std::uint8_t> head;
  AppendUint(head, len);
  // The count is known only once the body is written, so the body then slides back over the unused
  // part of the reserve. A 5-byte body gets a 1-byte count, moves from start+9 to start+1, and out
  // shrinks by 8. memmove is used because the two ranges overlap.
  std::memmove(out.data() + start + head.size(), out.data() + start + 9, len);
  std::memcpy(out.data() + start, head.data(), head.size());
  out.resize(start + head.size() + len);
}

// Writes a type's name and id, each only when non-empty or non-zero, so an unnamed type with id 0
// writes just the end marker.
void WriteCommon(Writer& w, const std::string& name, std::int64_t id) {
  RecordOut c{w};
  if (!name.empty()) {
    c.At(0);
    w.String(name);
  }
  if (id != 0) {
    c.At(1);
    w.Int(id);
  }
  c.End();
}

class Definitions {
 public:
  Definitions(Writer& w, IdRegistry& reg) : w_(w), reg_(reg) {}

  // This type's definition, then those of the types it reaches, depth first.
  void Describe(const TypeInfo& t) {
    // Built-ins are never described, and sent_ stops a type that is reached twice, or through
    // itself, from being defined twice in one stream; DecodeStream would reject that.
    if (BuiltinId(t) != 0 || !sent_.insert(&t).second) return;
    WriteMessage(w_, [&] { WriteDefinition(t); });
    if (t.kind == Kind::Record) {
      for (const FieldInfo& f : t.fields) Describe(f.slot.Type());
    } else if (t.kind == Kind::Array || t.kind == Kind::List) {
      Describe(t.elem.Type());
    }
  }

 private:
  std::int64_t Id(const TypeInfo& t) { return Allocate(reg_, t); }

  void WriteDefinition(const TypeInfo& t) {
    std::int64_t id = Id(t);
    // The negated id marks the message as a definition; the value message carries the positive id.
    w_.Int(-id);
    RecordOut wire{w_};
    // The outer field number chooses the kind: 0 array, 1 list, 2 record, 4 self-encoded, the same
    // numbers ReadWireType reads.
    switch (t.kind) {
      case Kind::Array: {
        wire.At(0);
        RecordOut a{w_};
        a.At(0);
        WriteCommon(w_, t.name, id);
        a.At(1);
        w_.Int(Id(t.elem.Type()));
        // A zero length is left out and reads back as 0.
        if (t.length != 0) {
          a.At(2);
          w_.Int(static_cast<std::int64_t>(t.length));
        }
        a.End();
        break;
      }
      case Kind::List: {
        wire.At(1);
        RecordOut s{w_};
        s.At(0);
        WriteCommon(w_, t.name, id);
        s.At(1);
        w_.Int(Id(t.elem.Type()));
        s.End();
        break;
      }
      case Kind::Record: {
        wire.At(2);
        RecordOut s{w_};
        s.At(0);
        WriteCommon(w_, t.name, id);
        if (!t.fields.empty()) {
          s.At(1);
          // The field count comes before the fields, each a small record of name and type id; a
          // record with no fields leaves the whole list out.
          w_.Uint(t.fields.size());
          for (const FieldInfo& f : t.fields) {
            RecordOut fo{w_};
            if (!f.name.empty()) {
              fo.At(0);
              w_.String(f.name);
            }
            fo.At(1);
            w_.Int(Id(f.slot.Type()));
            fo.End();
          }
        }
        s.End();
        break;
      }
      default: {  // self-encoded
        wire.At(4);
        RecordOut g{w_};
        g.At(0);
        WriteCommon(w_, t.name, id);
        g.End();
        break;
      }
    }
    wire.End();
  }

  Writer& w_;
  IdRegistry& reg_;
  std::unordered_set<const TypeInfo*> sent_;
};

}  // namespace

// Fields at their zero value are left out; the rest go out as the step from the last field
// written. With fields 0 and 3 set, this writes steps 1 and 3, then the closing 0.
void EncodeRecord(Writer& w, const TypeInfo& t, const void* record) {
  std::int64_t last = -1;
  void* rec = const_cast<void*>(record);
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    const FieldInfo& f = t.fields[i];
    const void* slot = f.access->Get(rec);
    if (f.slot.isZero(slot)) continue;
    w.Uint(static_cast<std::uint64_t>(static_cast<std::int64_t>(i) - last));
    last = static_cast<std::int64_t>(i);
    f.slot.encode(w, f.slot.Type(), slot);
  }
  w.Uint(0);
}

// The registry lock is held for the whole encoding, since Allocate adds ids while definitions are
// written; concurrent encodings wait for one another.
MaybeError EncodeValue(const TypeInfo& t, const void* value, std::vector<std::uint8_t>& out) {
  out.clear();
  IdRegistry& reg = Registry();
  std::lock_guard lock(reg.mu);
  // The value's type and every type it reaches have their ids before any definition mentions them.
  std::int64_t id = Allocate(reg, t);
  Writer w(out);
  Definitions defs(w, reg);
  defs.Describe(t);
  // The value message comes last, because the reader takes the first message that is not a
  // definition as the value and stops there.
  WriteMessage(w, [&] {
    w.Int(id);
    EncodeRecord(w, t, value);
  });
  // An error recorded by the writer at any point leaves out empty rather than half-written.
  if (w.error) {
    out.clear();
    return Err(*w.error);
  }
  return std::nullopt;
}

// ---- reading ----

struct WireType {
  // The reader's view of one definition: elem and key are stream type ids, len is an array length,
  // and fields holds (name, type id) pairs in wire order.
  enum class K { Array, List, Record, Map, SelfEncoded, Binary, Text } kind = K::Record;
  std::int64_t elem = 0, key = 0, len = 0;
  std::vector<std::pair<std::string, std::int64_t>> fields;
};

// Keyed by the stream's ids, which need not match the ids this process allocates.
struct WireTable {
  std::unordered_map<std::int64_t, WireType> types;
  const WireType* Find(std::int64_t id) const {
    auto it = types.find(id);
    return it == types.end() ? nullptr : &it->second;
  }
};

namespace {

constexpr std::int64_t kComplexId = 7;
// Ids from kBoolId to kComplexId can be skipped without a definition; no id up to kLastBuiltinId
// may be defined by a stream.
constexpr std::int64_t kLastBuiltinId = 23;
// What an entry of a map or table of the reader costs beside its own bytes.
constexpr std::uint64_t kNodeBytes = 64;

bool IsSkippableBuiltin(std::int64_t id) { return id >= kBoolId && id <= kComplexId; }

// The steps of one record of the type descriptions; f reads field n.
template <class F>
bool ReadFields(Reader& r, std::int64_t maxField, F&& f) {
  if (!r.Enter()) return false;
  std::int64_t field = -1;
  for (;;) {
    std::uint64_t step;
    if (!r.Uint(step)) return false;
    if (step == 0) break;
    // A step that would pass maxField is refused. With maxField 1 and no field read yet (-1),
    // steps 1 and 2 are accepted but 3 is not; this bound also keeps the addition from
    // overflowing.
    if (step > static_cast<std::uint64_t>(maxField - field)) return r.Fail("invalid field number in a type definition");
    field += static_cast<std::int64_t>(step);
    // f must read the value of that field; a false from it stops the whole read.
    if (!f(field)) return false;
  }
  r.Leave();
  return true;
}

// Names and ids inside a definition are read and then dropped; the id that counts is the one at
// the head of the message.
bool ReadCommon(Reader& r) {
  std::string name;  // readers ignore type names
  std::int64_t id;
  return ReadFields(r, 1, [&](std::int64_t f) { return f == 0 ? r.String(name) : r.Int(id); });
}

bool ReadWireType(Reader& r, WireType& wt) {
  int found = 0;
  // The outer record has fields 0 to 6, and exactly one may be present. Kinds 3, 5 and 6 are
  // accepted here although the writer in this file never sends them.
  bool ok = ReadFields(r, 6, [&](std::int64_t f) {
    if (found++ != 0) return r.Fail("a type definition with more than one description");
    switch (f) {
      case 0:
        wt.kind = WireType::K::Array;
        return ReadFields(r, 2, [&](std::int64_t g) {
          if (g == 0) return ReadCommon(r);
          if (g == 1) return r.Int(wt.elem);
          if (!r.Int(wt.len)) return false;
          // Field 2 is the array length; a negative length is refused.
          return wt.len >= 0 || r.Fail("a negative array length");
        });
      case 1:
        wt.kind = WireType::K::List;
        return ReadFields(r, 1, [&](std::int64_t g) { return g == 0 ? ReadCommon(r) : r.Int(wt.elem); });
      case 2:
        wt.kind = WireType::K::Record;
        return ReadFields(r, 1, [&](std::int64_t g) {
          if (g == 0) return ReadCommon(r);
          std::uint64_t n;
          // The count is charged against the budget before the reserve, so a damaged count fails
          // here rather than reserving a huge vector.
          if (!r.Count(n) || !r.Charge(n, sizeof(wt.fields[0]))) return false;
          wt.fields.reserve(n);
          for (std::uint64_t i = 0; i < n; ++i) {
            std::string name;
            std::int64_t id = 0;
            if (!ReadFields(r, 1, [&](std::int64_t h) { return h == 0 ? r.String(name) : r.Int(id); })) return false;
            wt.fields.emplace_back(std::move(name), id);
          }
          return true;
        });
      case 3:
        wt.kind = WireType::K::Map;
        return ReadFields(r, 2, [&](std::int64_t g) {
          if (g == 0) return ReadCommon(r);
          return g == 1 ? r.Int(wt.key) : r.Int(wt.elem);
        });
      default:
        wt.kind = f == 4 ? WireType::K::SelfEncoded : f == 5 ? WireType::K::Binary : WireType::K::Text;
        return ReadFields(r, 0, [&](std::int64_t) { return ReadCommon(r); });
    }
  });
  if (!ok) return false;
  // A definition with no description at all is refused as well.
  return found != 0 || r.Fail("an empty type definition");
}

// Builds, once per file, how each stream type decodes into each declared type.
class Compiler {
 public:
  // budget is the same variable the Reader in DecodeStream charges, so definitions and plans draw
  // on one limit.
  Compiler(const WireTable& wires, std::uint64_t& budget) : wires_(wires), budget_(budget) {}

  // Returns null with Error() set on failure. The returned plans are owned by this Compiler and
  // must not be used after it is gone.
  const Plan* Compile(std::int64_t wire, const TypeInfo& t) {
    auto key = std::make_pair(wire, &t);
    // Plans are cached per (stream id, declared type), so a type reached twice is compiled only
    // once.
    if (auto it = plans_.find(key); it != plans_.end()) return it->second.get();
    if (!Charge(sizeof(Plan) + kNodeBytes)) return nullptr;
    auto owned = std::make_unique<Plan>();
    Plan* p = owned.get();
    p->type = &t;
    p->wire = wire;
    plans_.emplace(key, std::move(owned));  // before the fields: types may be recursive

    std::int64_t want = BuiltinId(t);
    // A built-in declared type accepts only the same built-in id on the wire, so a stream int is
    // not read into a uint.
    if (want != 0) return wire == want ? p : Mismatch(t, wire);
    const WireType* wt = wires_.Find(wire);
    if (wt == nullptr) return Mismatch(t, wire);
    switch (t.kind) {
      case Kind::Array:
        if (wt->kind != WireType::K::Array) return Mismatch(t, wire);
        // Lengths must match exactly: a stream array of 3 never fills a declared array of 4.
        if (static_cast<std::uint64_t>(wt->len) != t.length) return Fail("an array of another length");
        p->elem = Compile(wt->elem, t.elem.Type());
        return p->elem ? p : nullptr;
      case Kind::List:
        if (wt->kind != WireType::K::List) return Mismatch(t, wire);
        // The fewest bytes one stream element can take, stored with the plan for the code that
        // decodes lists.
        p->elemMinBytes = MinBytes(wt->elem, 0);
        p->elem = Compile(wt->elem, t.elem.Type());
        return p->elem ? p : nullptr;
      case Kind::SelfEncoded:
        return wt->kind == WireType::K::SelfEncoded ? p : Mismatch(t, wire);
      case Kind::Record: {
        if (wt->kind != WireType::K::Record) return Mismatch(t, wire);
        if (!Charge(wt->fields.size() * sizeof(Plan::Field))) return nullptr;
        p->fields.resize(wt->fields.size());
        std::size_t matched = 0;
        for (std::size_t i = 0; i < wt->fields.size(); ++i) {
          const auto& [name, id] = wt->fields[i];
          Plan::Field& pf = p->fields[i];
          pf.wire = id;
          const FieldInfo* dest = nullptr;
          // Fields are paired by name alone, not by position or id. A stream field whose name
          // matches none of ours keeps a null dest and is skipped when decoding.
          for (const FieldInfo& f : t.fields) {
            if (f.name == name) {
              dest = &f;
              break;
            }
          }
          if (dest == nullptr) {
            // A field that will be skipped still needs a type that Skip can pass over.
            if (!IsSkippableBuiltin(id) && wires_.Find(id) == nullptr) return Fail("a field of an undefined type");
            continue;
          }
          pf.plan = Compile(id, dest->slot.Type());
          if (pf.plan == nullptr) {
            // The field name goes in front of the inner error, so a failure deep inside reads
            // "field a: field b: ...".
            error_ = "field " + name + ": " + error_;
            return nullptr;
          }
          pf.dest = dest;
          ++matched;
        }
        // A record that has fields on both sides but shares none of them is treated as the wrong
        // type, not decoded to all zeros.
        if (matched == 0 && !wt->fields.empty() && !t.fields.empty()) {
          return Fail("the stream's " + t.name + " shares no field with ours");
        }
        return p;
      }
      default:
        return Mismatch(t, wire);
    }
  }

  const std::string& Error() const { return error_; }

 private:
  const Plan* Fail(std::string text) {
    // The first failure is kept; later ones raised as the recursion unwinds do not overwrite it.
    if (error_.empty()) error_ = std::move(text);
    return nullptr;
  }
  bool Charge(std::uint64_t bytes) {
    // A charge that fails leaves the budget unchanged.
    if (bytes > budget_) {
      Fail("a value too large to read");
      return false;
    }
    budget_ -= bytes;
    return true;
  }
  // The fewest bytes a value of a stream type takes: one for anything that
  // can be empty, the count and every element for an array.
  std::uint64_t MinBytes(std::int64_t wire, int depth) const {
    if (wire == kComplexId) return 2;
    const WireType* wt = wires_.Find(wire);
    // The depth bound stops a chain of arrays from recursing further; past it the estimate is 1,
    // which only makes it lower.
    if (wt == nullptr || wt->kind != WireType::K::Array || depth > kMaxDepth) return 1;
    const std::uint64_t each = MinBytes(wt->elem, depth + 1);
    const auto len = static_cast<std::uint64_t>(wt->len);
    constexpr std::uint64_t kHuge = std::uint64_t{1} << 40;  // more than any message
    // The product is checked before it is computed. A stream array of 3 arrays of 2 ints needs at
    // least 1 + 3*(1 + 2*1) = 10 bytes.
    if (len != 0 && each > kHuge / len) return kHuge;
    return std::min(kHuge, 1 + len * each);
  }
  const Plan* Mismatch(const TypeInfo& t, std::int64_t wire) {
    // A non-positive id, or one above the built-ins that was never defined, is reported as
    // undefined rather than as a mismatch.
    if (wire <= 0 || (wire > kLastBuiltinId && wires_.Find(wire) == nullptr)) return Fail("an undefined type id");
    return Fail("type mismatch: the stream's type " + std::to_string(wire) + " is no " + t.name);
  }

  const WireTable& wires_;
  std::uint64_t& budget_;
  std::map<std::pair<std::int64_t, const TypeInfo*>, std::unique_ptr<Plan>> plans_;
  std::string error_;
};

// Where the messages come from.
class Source {
 public:
  virtual ~Source() = default;
  // The next message, or an error when there is none.
  virtual MaybeError Next(std::span<const std::uint8_t>& msg) = 0;
};

class MemorySource final : public Source {
 public:
  explicit MemorySource(std::span<const std::uint8_t> data) : p_(data.data()), end_(data.data() + data.size()) {}
  MaybeError Next(std::span<const std::uint8_t>& msg) override {
    if (p_ == end_) return Err("the stream ends before its value");
    // A Reader over the rest of the data reads the count; the bytes left after it are where the
    // body begins.
    Reader head(p_, end_, nullptr);
    std::uint64_t len;
    if (!head.Uint(len)) return Err("the stream ends inside a message");
    std::size_t used = head.Remaining();
    const std::uint8_t* body = end_ - used;
    // The body must lie entirely within the data; only after that is the kMaxMessageBytes limit
    // checked.
    if (len > used) return Err("the stream ends inside a message");
    if (len > kMaxMessageBytes) return Err("a message too large");
    msg = std::span<const std::uint8_t>(body, len);
    p_ = body + len;
    return std::nullopt;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

class FileSource final : public Source {
 public:
  explicit FileSource(std::FILE* f) : f_(f) {}
  MaybeError Next(std::span<const std::uint8_t>& msg) override {
    int c = std::fgetc(f_);
    if (c == EOF) return std::ferror(f_) ? ReadError() : Err("the stream ends before its value");
    std::uint64_t len = static_cast<std::uint64_t>(c);
    // A lead byte below 128 is the count itself. Otherwise 256 minus the byte says how many
    // big-endian bytes follow, so 0xFE is followed by two bytes, and 0xF7, which would mean nine,
    // is refused.
    if (c >= 128) {
      unsigned n = 256u - static_cast<unsigned>(c);
      if (n > 8) return Err("invalid unsigned integer");
      len = 0;
      for (unsigned i = 0; i < n; ++i) {
        int d = std::fgetc(f_);
        if (d == EOF) return std::ferror(f_) ? ReadError() : Err("the stream ends inside a message");
        len = (len << 8) | static_cast<std::uint64_t>(d);
      }
    }
    if (len > kMaxMessageBytes) return Err("a message too large");
    // Grows only as bytes arrive, so a damaged length costs no more memory than the file holds.
    buf_.clear();
    while (buf_.size() < len) {
      std::size_t old = buf_.size();
      std::size_t chunk = std::min<std::uint64_t>(len - old, 1 << 16);
      buf_.resize(old + chunk);
      if (std::fread(buf_.data() + old, 1, chunk, f_) != chunk) {
        return std::ferror(f_) ? ReadError() : Err("the stream ends inside a message");
      }
    }
    // msg points into buf_ and stays valid only until the next call.
    msg = std::span<const std::uint8_t>(buf_.data(), buf_.size());
    return std::nullopt;
  }

 private:
  MaybeError ReadError() { return Err(std::string("read: ") + std::strerror(errno)); }
  std::FILE* f_;
  std::vector<std::uint8_t> buf_;
};

MaybeError DecodeStream(Source& src, const TypeInfo& t, void* dest) {
  WireTable wires;
  // One budget covers the whole decode: every definition, plan and counted read.
  std::uint64_t budget = kMaxReadBytes;
  for (;;) {
    std::span<const std::uint8_t> msg;
    if (auto err = src.Next(msg)) return err;
    Reader r(msg.data(), msg.data() + msg.size(), &wires, &budget);
    std::int64_t id;
    if (!r.Int(id)) return Err(r.Error());
    // The lowest int64 has no positive counterpart to negate into.
    if (id == 0 || id == std::numeric_limits<std::int64_t>::min()) return Err("an invalid type id");
    if (id < 0) {
      std::int64_t def = -id;
      // Ids up to kLastBuiltinId are reserved for built-in types.
      if (def <= kLastBuiltinId) return Err("a definition of a built-in type");
      if (wires.Find(def) != nullptr) return Err("a type defined twice");
      WireType wt;
      // Each definition is charged one table entry before it is read.
      if (!r.Charge(1, sizeof(WireType) + kNodeBytes) || !ReadWireType(r, wt)) return Err(r.Error());
      // A definition must fill its message exactly.
      if (r.Remaining() != 0) return Err("extra data in a type definition");
      wires.types.emplace(def, std::move(wt));
      continue;
    }
    const WireType* wt = wires.Find(id);
    if (wt == nullptr && id > kLastBuiltinId) return Err("a value of an undefined type");
    // An id at or below kLastBuiltinId has no entry, so a top-level built-in value is reported as
    // not a record.
    if (wt == nullptr || wt->kind != WireType::K::Record) return Err("the value is not a record");
    // A new Compiler is made for the value, so its plans are built against this stream's own ids.
    Compiler c(wires, budget);
    const Plan* p = c.Compile(id, t);
    if (p == nullptr) return Err(c.Error());
    if (!DecodeRecord(r, dest, *p)) return Err(r.Error());
    return std::nullopt;  // nothing behind the value is read
  }
}

}  // namespace

bool Reader::Skip(std::int64_t id) {
  switch (id) {
    case kBoolId:
    case kIntId:
    case kUintId:
    case kFloatId: {
      std::uint64_t u;
      // Each of these four is read as one unsigned integer.
      return Uint(u);
    }
    case kBytesId:
    case kStringId: {
      std::uint64_t n;
      const std::uint8_t* p;
      // A byte count, then that many bytes.
      return Uint(n) && Take(n, p);
    }
    case kComplexId: {
      std::uint64_t a, b;
      return Uint(a) && Uint(b);
    }
    default: break;
  }
  const WireType* wt = wires_ ? wires_->Find(id) : nullptr;
  if (wt == nullptr) return Fail("a value of an undefined type");
  if (!Enter()) return false;
  switch (wt->kind) {
    case WireType::K::Array: {
      std::uint64_t n;
      if (!Uint(n)) return false;
      if (n != static_cast<std::uint64_t>(wt->len)) return Fail("array count differs from its length");
      // Every element takes at least one byte, so a count larger than the bytes left is refused
      // before the loop starts.
      if (n > Remaining()) return Fail("count runs past the message");
      for (std::uint64_t i = 0; i < n; ++i) {
        if (!Skip(wt->elem)) return false;
      }
      break;
    }
    case WireType::K::List: {
      std::uint64_t n;
      if (!Count(n)) return false;
      for (std::uint64_t i = 0; i < n; ++i) {
        if (!Skip(wt->elem)) return false;
      }
      break;
    }
    case WireType::K::Map: {
      std::uint64_t n;
      if (!Count(n)) return false;
      for (std::uint64_t i = 0; i < n; ++i) {
        if (!Skip(wt->key) || !Skip(wt->elem)) return false;
      }
      break;
    }
    case WireType::K::Record: {
      std::size_t next = 0, count = wt->fields.size();
      for (;;) {
        std::uint64_t step;
        if (!Uint(step)) return false;
        if (step == 0) break;
        // Steps count from the field after the last one read. With 4 fields and next at 2, steps 1
        // and 2 reach fields 2 and 3, and step 3 is refused.
        if (step > count - next) return Fail("a field number past the record's fields");
        std::size_t field = next + static_cast<std::size_t>(step) - 1;
        next = field + 1;
        if (!Skip(wt->fields[field].second)) return false;
      }
      break;
    }
    default: {
      std::uint64_t n;
      const std::uint8_t* p;
      // Self-encoded, binary and text values are skipped as a byte count and that many bytes.
      if (!Uint(n) || !Take(n, p)) return false;
      break;
    }
  }
  Leave();
  return true;
}

// Walks the stream's fields with the same steps Skip uses, over the field list in p. Fields the
// Compiler gave a destination decode into record; the others are skipped. Fields the stream leaves
// out keep whatever value record already held.
bool DecodeRecord(Reader& r, void* record, const Plan& p) {
  if (!r.Enter()) return false;
  std::size_t next = 0, count = p.fields.size();
  for (;;) {
    std::uint64_t step;
    if (!r.Uint(step)) return false;
    if (step == 0) break;
    if (step > count - next) return r.Fail("a field number past the record's fields");
    std::size_t field = next + static_cast<std::size_t>(step) - 1;
    next = field + 1;
    const Plan::Field& f = p.fields[field];
    if (f.dest != nullptr) {
      if (!f.dest->slot.decode(r, f.dest->access->Get(record), *f.plan)) return false;
    } else if (!r.Skip(f.wire)) {
      return false;
    }
  }
  r.Leave();
  return true;
}

MaybeError DecodeBytes(std::span<const std::uint8_t> data, const TypeInfo& t, void* dest) {
  MemorySource src(data);
  return DecodeStream(src, t, dest);
}

// Reads from the file's current position and stops after the value message; anything after it
// stays unread.
MaybeError DecodeFile(std::FILE* file, const TypeInfo& t, void* dest) {
  FileSource src(file);
  return DecodeStream(src, t, dest);
}

}  // namespace detail

// ---- replacing a file ----

namespace {

// Adapts ::write to the long return type FileCalls expects.
long RealWrite(int fd, const void* p, std::size_t n) { return static_cast<long>(::write(fd, p, n)); }

// Null means the real system calls are used.
const FileCalls* fileCalls = nullptr;

GameError ErrnoError(const char* op, const std::string& path, int err) {
  return GameError{std::string(op) + " " + path + ": " + std::strerror(err)};
}

}  // namespace

FileCalls RealFileCalls() { return FileCalls{&RealWrite, &::fsync, &::close, &::rename}; }

// The pointer itself is kept, and ReplaceFile copies from it on each call, so the calls must stay
// alive meanwhile; passing null restores the real ones.
void SetFileCallsForTesting(const FileCalls* calls) { fileCalls = calls; }

namespace {

// Reads the written file through a descriptor of its own, from the start. Its
// pages are clean after the sync, so dropping them makes the read come from
// the disk rather than from what was just handed to the kernel.
MaybeError ReadBackWritten(int fd, const std::string& tmp, const ReadBack& readBack) {
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  // A dup shares its file offset with fd, so the lseek rewinds both; nothing is written through fd
  // after this point.
  int rfd = ::dup(fd);
  if (rfd < 0) return ErrnoError("read back", tmp, errno);
  if (::lseek(rfd, 0, SEEK_SET) != 0) {
    int err = errno;
    ::close(rfd);
    return ErrnoError("read back", tmp, err);
  }
  // The fclose below closes only rfd; fd stays open for ReplaceFile to close.
  std::FILE* f = ::fdopen(rfd, "rb");
  if (!f) {
    int err = errno;
    ::close(rfd);
    return ErrnoError("read back", tmp, err);
  }
  // readBack reads from offset 0 and decides whether the data on disk are acceptable; its error
  // becomes ReplaceFile's.
  MaybeError err = readBack(f);
  std::fclose(f);
  return err;
}

}  // namespace

MaybeError ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, const ReadBack& readBack) {
  const FileCalls calls = fileCalls ? *fileCalls : RealFileCalls();
  mode_t mode = 0666;
  bool existed = false;
  struct stat st;
  // Not followed: a link at path is replaced by the rename, its target untouched.
  if (::lstat(path.c_str(), &st) == 0) {
    // A directory at path is refused with EISDIR before anything is written.
    if (S_ISDIR(st.st_mode)) return ErrnoError("open", path, EISDIR);
    if (S_ISREG(st.st_mode)) {
      // Writing in place needed the old file writable; so does replacing it.
      int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return ErrnoError("open", path, errno);
      ::close(fd);
      // The old file's permission bits are carried over to the replacement.
      mode = st.st_mode & 07777;
      existed = true;
    }
  }
  std::string tmp = path + ".tmp";
  // Whatever stands at the temporary name (a file left by a crash, a link, a
  // FIFO) goes, and the file is made anew: nothing is ever written through a
  // link or into a FIFO or device. A directory there stays, and the write fails.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoError("open", tmp, errno);
  // Every failure after the temporary file is made tries to unlink it, and closes fd only if it is
  // still open.
  auto fail = [&](const char* op, int err, bool closeFd) {
    if (closeFd) calls.close(fd);
    ::unlink(tmp.c_str());
    return ErrnoError(op, tmp, err);
  };
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    long n = calls.write(fd, p, left);
    // An interrupted write is retried.
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes is reported as EIO, so the loop cannot spin.
    if (n <= 0) return fail("write", n < 0 ? errno : EIO, true);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // A new file keeps the mode open gave it (0666 less the umask); only a replaced file gets its
  // old mode back.
  if (existed && ::fchmod(fd, mode) != 0) return fail("chmod", errno, true);
  // The data are synced before the read back and the rename, so the name never points at a file
  // whose data have not reached the disk.
  if (calls.fsync(fd) != 0) return fail("sync", errno, true);
  if (readBack) {
    if (MaybeError err = ReadBackWritten(fd, tmp, readBack)) {
      calls.close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
  }
  // close has already released fd even when it fails, so the failure path does not close it again.
  if (calls.close(fd) != 0) return fail("close", errno, false);
  // Within one file system, rename swaps path to the new file in a single step, so readers see
  // either the old file or the new one, never a mix.
  if (calls.rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return ErrnoError("rename", path, err);
  }
  // Make the rename itself durable; the data is already safe, so this is best effort.
  std::string dir = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
  // For "saves/a.gob" the directory is "saves/"; a bare name syncs ".".
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}

}  // namespace vs::rs
