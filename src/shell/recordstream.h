#pragma once
// The record stream encoding of the settings file and the save files.
//
// A stream first describes every record type it needs (type and field names,
// the type of each field) and then carries one value. Readers match fields by
// name, so a file stays readable when fields are added, removed or reordered.
//
// A record type becomes encodable by declaring its sent fields once, next to
// the struct, as an overload of DescribeRecord that argument lookup finds:
//
//   inline const rs::RecordType& DescribeRecord(rs::Tag<Orb>) {
//     static const rs::RecordType t = rs::Record<Orb>("Orb",
//         rs::Field("Name", &Orb::Name),
//         rs::Field("Level", &Orb::Level));
//     return t;
//   }
//
// Only the declared fields are sent, in declaration order. Members may be
// bool, integers and enumerations, float and double, std::string, byte
// strings (std::vector<std::uint8_t>), records, references to records
// (std::shared_ptr, std::unique_ptr, std::optional), std::array, std::vector
// and std::deque of any of these, and rs::Time.
//
// A type's identity in a file is its C++ type: every field of one C++ type
// shares one type id. Two arrays or lists that are different types in the
// file although C++ spells them alike get their own identity with
// rs::DistinctType, passed as the third argument of rs::Field.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/main.h"

namespace vs::rs {

// Built-in type ids.
constexpr std::int64_t kBoolId = 1, kIntId = 2, kUintId = 3, kFloatId = 4, kBytesId = 5, kStringId = 6;
// The first id of user types.
constexpr std::int64_t kFirstUserId = 65;
// Deepest nesting of records, arrays and lists a reader follows.
constexpr int kMaxDepth = 100;
// The longest message a reader takes, and the most memory one read may give
// the value and the stream's type descriptions. A list element can take one
// byte in a file and a whole record in memory; the game's own files need a
// small fraction of either.
constexpr std::uint64_t kMaxMessageBytes = std::uint64_t{16} << 20;
constexpr std::uint64_t kMaxReadBytes = std::uint64_t{64} << 20;

template <class T>
struct Tag {};

enum class Kind : std::uint8_t { Bool, Int, Uint, Float, Bytes, String, Record, Array, List, SelfEncoded };

// A moment with the zone it was taken in; encodes itself (the save date).
struct Time {
  std::int64_t seconds = 0;      // since 0001-01-01 00:00:00 UTC
  std::int64_t nanoseconds = 0;  // within the second
  std::int32_t offset = 0;       // zone offset in seconds east of UTC; 0 when utc
  bool utc = true;               // the zone is UTC itself, not merely offset 0

  static constexpr const char* kTypeName = "Time";
  // Seconds from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t kUnixToInternal = 62135596800;

  static Time FromUnix(std::int64_t unixSeconds, std::int64_t nanos, std::int32_t offsetSeconds);
  static Time UTCFromUnix(std::int64_t unixSeconds, std::int64_t nanos);
  std::int64_t Unix() const { return static_cast<std::int64_t>(static_cast<std::uint64_t>(seconds) - kUnixToInternal); }

  // The wall-clock reading in the time's own zone.
  struct Civil {
    std::int64_t year;
    int month, day, hour, minute, second;
  };
  Civil Wall() const;

  bool IsZero() const { return seconds == 0 && nanoseconds == 0 && offset == 0 && utc; }
  // The encoded bytes: 15, or 16 when the offset is not a whole number of minutes.
  MaybeError AppendEncoding(std::vector<std::uint8_t>& out) const;
  MaybeError DecodeFrom(std::span<const std::uint8_t> bytes);
  bool operator==(const Time&) const = default;
};

struct TypeInfo;
struct Plan;

namespace detail {

struct WireTable;

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void Uint(std::uint64_t v) {
    if (v < 128) {
      out_.push_back(static_cast<std::uint8_t>(v));
      return;
    }
    int n = (64 - std::countl_zero(v) + 7) / 8;
    out_.push_back(static_cast<std::uint8_t>(256 - n));
    for (int i = n - 1; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Int(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    Uint(v < 0 ? (~u << 1) | 1 : u << 1);
  }
  void Float(double d) { Uint(ReverseBytes(std::bit_cast<std::uint64_t>(d))); }
  void Raw(const void* p, std::size_t n) {
    auto b = static_cast<const std::uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }
  void String(std::string_view s) {
    Uint(s.size());
    Raw(s.data(), s.size());
  }
  std::vector<std::uint8_t>& Out() { return out_; }
  // A value that cannot be written; the first one is kept.
  void Fail(std::string text) {
    if (!error) error = std::move(text);
  }
  std::optional<std::string> error;

  static std::uint64_t ReverseBytes(std::uint64_t v) { return __builtin_bswap64(v); }

 private:
  std::vector<std::uint8_t>& out_;
};

// A bounded cursor over one message.
class Reader {
 public:
  // budget: what the read may still allocate, shared by every message of a
  // stream; none for a reader that allocates nothing.
  Reader(const std::uint8_t* p, const std::uint8_t* end, const WireTable* wires, std::uint64_t* budget = nullptr)
      : p_(p), end_(end), wires_(wires), budget_(budget) {}

  bool Uint(std::uint64_t& v) {
    if (p_ == end_) return Fail("unexpected end of message");
    std::uint8_t b = *p_++;
    if (b < 128) {
      v = b;
      return true;
    }
    unsigned n = 256u - b;
    if (n > 8) return Fail("invalid unsigned integer");
    if (static_cast<std::size_t>(end_ - p_) < n) return Fail("unexpected end of message");
    std::uint64_t x = 0;
    for (unsigned i = 0; i < n; ++i) x = (x << 8) | *p_++;
    v = x;
    return true;
  }
  bool Int(std::int64_t& v) {
    std::uint64_t u;
    if (!Uint(u)) return false;
    v = (u & 1) ? static_cast<std::int64_t>(~(u >> 1)) : static_cast<std::int64_t>(u >> 1);
    return true;
  }
  bool Float(double& d) {
    std::uint64_t u;
    if (!Uint(u)) return false;
    d = std::bit_cast<double>(Writer::ReverseBytes(u));
    return true;
  }
  // A count of things that each take at least one byte of what is left.
  bool Count(std::uint64_t& n) {
    if (!Uint(n)) return false;
    if (n > Remaining()) return Fail("count runs past the message");
    return true;
  }
  bool Take(std::size_t n, const std::uint8_t*& out) {
    if (n > Remaining()) return Fail("length runs past the message");
    out = p_;
    p_ += n;
    return true;
  }
  bool String(std::string& s) {
    std::uint64_t n;
    const std::uint8_t* b;
    if (!Uint(n) || !Take(n, b)) return false;
    s.assign(reinterpret_cast<const char*>(b), n);
    return true;
  }
  std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
  // Takes n times each bytes from the budget, or fails when they are not there.
  bool Charge(std::uint64_t n, std::uint64_t each) {
    if (budget_ == nullptr || each == 0) return true;
    if (n > *budget_ / each) return Fail("a value too large to read");
    *budget_ -= n * each;
    return true;
  }
  bool Enter() {
    if (++depth_ > kMaxDepth) return Fail("values nested too deeply");
    return true;
  }
  void Leave() { --depth_; }
  // Reads and drops one value of a stream type.
  bool Skip(std::int64_t wireId);
  bool Fail(std::string_view text) {
    if (error_.empty()) error_ = text;
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  const WireTable* wires_;
  std::uint64_t* budget_;
  int depth_ = 0;
  std::string error_;
};

using EncodeFn = void (*)(Writer&, const TypeInfo&, const void*);
using DecodeFn = bool (*)(Reader&, void*, const Plan&);
using TypeFn = const TypeInfo& (*)();

// How one storage place holds its value: directly, or behind a reference.
struct Slot {
  const TypeInfo* fixed = nullptr;  // the value's type, when known up front
  TypeFn get = nullptr;             // otherwise looked up on first use (types may be recursive)
  bool (*isZero)(const void*) = nullptr;
  EncodeFn encode = nullptr;
  DecodeFn decode = nullptr;
  const TypeInfo& Type() const { return fixed ? *fixed : get(); }
};

struct MemberAccess {
  virtual ~MemberAccess() = default;
  virtual void* Get(void* record) const = 0;
};

template <class R, class B, class M>
struct MemberAccessOf final : MemberAccess {
  explicit MemberAccessOf(M B::*m) : member(m) {}
  void* Get(void* record) const override { return &(static_cast<R*>(record)->*member); }
  M B::*member;
};

const TypeInfo& Keep(TypeInfo&& t);
// Out of line: inlined here, GCC 12 warns falsely on the string building.
std::string ArrayTypeName(std::size_t length, const std::string& elem);
std::string ListTypeName(const std::string& elem);
std::string ReferenceTypeName(const std::string& target);
void EncodeRecord(Writer& w, const TypeInfo& t, const void* record);
bool DecodeRecord(Reader& r, void* record, const Plan& p);
MaybeError EncodeValue(const TypeInfo& t, const void* value, std::vector<std::uint8_t>& out);
MaybeError DecodeBytes(std::span<const std::uint8_t> data, const TypeInfo& t, void* dest);
MaybeError DecodeFile(std::FILE* file, const TypeInfo& t, void* dest);

}  // namespace detail

struct FieldInfo {
  std::string name;
  detail::Slot slot;
  std::shared_ptr<const detail::MemberAccess> access;
};

// One encodable type: a record, array, list, self-encoded value or scalar.
struct TypeInfo {
  Kind kind = Kind::Int;
  std::string name;
  std::vector<FieldInfo> fields;  // records: the sent fields in order
  detail::Slot elem;              // arrays and lists: the elements
  std::size_t length = 0;         // arrays
  std::int64_t minValue = 0, maxValue = 0;  // integers: what the C++ type holds
  bool (*isZero)(const void*) = nullptr;    // when a field of this type is left out
  detail::EncodeFn encode = nullptr;
  detail::DecodeFn decode = nullptr;
};
using RecordType = TypeInfo;

// How one stream type decodes into one declared type; made once per file.
struct Plan {
  const TypeInfo* type = nullptr;
  std::int64_t wire = 0;
  const Plan* elem = nullptr;  // arrays and lists
  std::uint64_t elemMinBytes = 1;  // lists: the fewest bytes an element takes in the stream
  struct Field {
    const FieldInfo* dest = nullptr;  // none: skipped
    std::int64_t wire = 0;
    const Plan* plan = nullptr;
  };
  std::vector<Field> fields;  // records, by stream field number
};

// ---- what C++ types map to which kinds ----

template <class T>
concept IsRecord = requires { DescribeRecord(Tag<T>{}); };

template <class T>
struct RefTraits {
  static constexpr bool value = false;
};
template <class T>
struct RefTraits<std::shared_ptr<T>> {
  static constexpr bool value = true;
  using Target = T;
  static void Make(std::shared_ptr<T>& p) { p = std::make_shared<T>(); }
};
template <class T>
struct RefTraits<std::unique_ptr<T>> {
  static constexpr bool value = true;
  using Target = T;
  static void Make(std::unique_ptr<T>& p) { p = std::make_unique<T>(); }
};
template <class T>
struct RefTraits<std::optional<T>> {
  static constexpr bool value = true;
  using Target = T;
  static void Make(std::optional<T>& p) { p.emplace(); }
};
// A reference to a record: written as the record, left out when absent.
template <class T>
concept IsReference = RefTraits<T>::value && IsRecord<typename RefTraits<T>::Target>;

template <class T>
struct ListTraits {
  static constexpr bool value = false;
};
template <class E, class A>
struct ListTraits<std::vector<E, A>> {
  static constexpr bool value = !std::is_same_v<E, std::uint8_t> && !std::is_same_v<E, bool>;
  using Elem = E;
};
template <class E, class A>
struct ListTraits<std::deque<E, A>> {
  static constexpr bool value = true;
  using Elem = E;
};

template <class T>
struct ArrayTraits {
  static constexpr bool value = false;
};
template <class E, std::size_t N>
struct ArrayTraits<std::array<E, N>> {
  static constexpr bool value = true;
  using Elem = E;
  static constexpr std::size_t length = N;
};

template <class T>
concept IsSignedInt = (std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char>) ||
                      (std::is_enum_v<T> && std::is_signed_v<std::underlying_type_t<T>>);
template <class T>
concept IsUnsignedInt = (std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
                         !std::is_same_v<T, char>) ||
                        (std::is_enum_v<T> && std::is_unsigned_v<std::underlying_type_t<T>>);

template <class T>
const TypeInfo& TypeOf();

namespace detail {

template <class T>
bool EncodedZero(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return !v;
  } else if constexpr (IsSignedInt<T> || IsUnsignedInt<T>) {
    return v == T{};
  } else if constexpr (std::is_floating_point_v<T>) {
    return v == 0;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::uint8_t>> ||
                       ListTraits<T>::value) {
    return v.empty();
  } else if constexpr (std::is_same_v<T, Time>) {
    return v.IsZero();
  } else {
    return false;  // records and arrays are always written
  }
}

template <class T>
constexpr bool kScalar = std::is_same_v<T, bool> || IsSignedInt<T> || IsUnsignedInt<T> || std::is_floating_point_v<T> ||
                         std::is_same_v<T, std::string>;

template <class T>
void WriteScalar(Writer& w, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Uint(v ? 1 : 0);
  } else if constexpr (IsSignedInt<T>) {
    w.Int(static_cast<std::int64_t>(v));
  } else if constexpr (IsUnsignedInt<T>) {
    w.Uint(static_cast<std::uint64_t>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    w.Float(static_cast<double>(v));
  } else {
    w.String(v);
  }
}

template <class T>
bool ReadScalar(Reader& r, T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    std::uint64_t u;
    if (!r.Uint(u)) return false;
    v = u != 0;
  } else if constexpr (IsSignedInt<T>) {
    std::int64_t i;
    if (!r.Int(i)) return false;
    using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    if (i < std::numeric_limits<U>::min() || i > std::numeric_limits<U>::max()) {
      return r.Fail("integer does not fit its field");
    }
    v = static_cast<T>(i);
  } else if constexpr (IsUnsignedInt<T>) {
    std::uint64_t u;
    if (!r.Uint(u)) return false;
    using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    if (u > std::numeric_limits<U>::max()) return r.Fail("integer does not fit its field");
    v = static_cast<T>(u);
  } else if constexpr (std::is_floating_point_v<T>) {
    double d;
    if (!r.Float(d)) return false;
    if constexpr (sizeof(T) < sizeof(double)) {
      if (d == d && (d > std::numeric_limits<T>::max() || d < -std::numeric_limits<T>::max()) &&
          d != std::numeric_limits<double>::infinity() && d != -std::numeric_limits<double>::infinity()) {
        return r.Fail("floating-point number does not fit its field");
      }
    }
    v = static_cast<T>(d);
  } else {
    if (!r.String(v)) return false;
  }
  return true;
}

template <class T>
void EncodeScalarOp(Writer& w, const TypeInfo&, const void* v) {
  WriteScalar(w, *static_cast<const T*>(v));
}
template <class T>
bool DecodeScalarOp(Reader& r, void* v, const Plan&) {
  return ReadScalar(r, *static_cast<T*>(v));
}

inline void EncodeBytesOp(Writer& w, const TypeInfo&, const void* v) {
  auto& b = *static_cast<const std::vector<std::uint8_t>*>(v);
  w.Uint(b.size());
  w.Raw(b.data(), b.size());
}
inline bool DecodeBytesOp(Reader& r, void* v, const Plan&) {
  std::uint64_t n;
  const std::uint8_t* p;
  if (!r.Uint(n) || !r.Take(n, p)) return false;
  static_cast<std::vector<std::uint8_t>*>(v)->assign(p, p + n);
  return true;
}

template <class T>
void EncodeSelfOp(Writer& w, const TypeInfo&, const void* v) {
  std::vector<std::uint8_t> bytes;
  if (auto err = static_cast<const T*>(v)->AppendEncoding(bytes)) {
    w.Fail(err->text);
    return;
  }
  w.Uint(bytes.size());
  w.Raw(bytes.data(), bytes.size());
}
template <class T>
bool DecodeSelfOp(Reader& r, void* v, const Plan&) {
  std::uint64_t n;
  const std::uint8_t* p;
  if (!r.Uint(n) || !r.Take(n, p)) return false;
  if (auto err = static_cast<T*>(v)->DecodeFrom(std::span<const std::uint8_t>(p, n))) return r.Fail(err->text);
  return true;
}

template <class T>
bool ZeroOp(const void* v) {
  return EncodedZero(*static_cast<const T*>(v));
}

// The slot of a value held directly, or behind a reference to a record.
template <class M>
Slot SlotFor() {
  Slot s;
  if constexpr (IsReference<M>) {
    using R = RefTraits<M>;
    s.get = &TypeOf<typename R::Target>;
    s.isZero = [](const void* v) { return !*static_cast<const M*>(v); };
    s.encode = [](Writer& w, const TypeInfo& t, const void* v) { EncodeRecord(w, t, &**static_cast<const M*>(v)); };
    s.decode = [](Reader& r, void* v, const Plan& p) {
      auto& ref = *static_cast<M*>(v);
      if (!r.Charge(1, sizeof(typename R::Target))) return false;
      R::Make(ref);  // a new record whenever the stream has one
      return DecodeRecord(r, &*ref, p);
    };
  } else {
    s.get = &TypeOf<M>;
    s.isZero = &ZeroOp<M>;
    s.encode = [](Writer& w, const TypeInfo& t, const void* v) { t.encode(w, t, v); };
    s.decode = [](Reader& r, void* v, const Plan& p) { return p.type->decode(r, v, p); };
  }
  return s;
}

template <class E>
void EncodeElem(Writer& w, const Slot& s, const E& e) {
  if constexpr (kScalar<E>) {
    WriteScalar(w, e);
  } else if constexpr (IsReference<E>) {
    if (!e) {
      w.Fail("an absent reference in a list or array cannot be written");
      return;
    }
    EncodeRecord(w, s.Type(), &*e);
  } else if constexpr (IsRecord<E>) {
    EncodeRecord(w, s.Type(), &e);
  } else {
    const TypeInfo& t = s.Type();
    t.encode(w, t, &e);
  }
}

// The memory an element of a list or array needs beyond its own storage: the
// record a reference gets.
template <class E>
constexpr std::uint64_t RecordBehind() {
  if constexpr (IsReference<E>) {
    return sizeof(typename RefTraits<E>::Target);
  } else {
    return 0;
  }
}

// The list or array holding the element has paid for the record behind a reference.
template <class E>
bool DecodeElem(Reader& r, const Slot& s, const Plan& p, E& e) {
  if constexpr (kScalar<E>) {
    return ReadScalar(r, e);
  } else if constexpr (IsRecord<E>) {
    return DecodeRecord(r, &e, p);
  } else if constexpr (IsReference<E>) {
    RefTraits<E>::Make(e);
    return DecodeRecord(r, &*e, p);
  } else {
    return s.decode(r, &e, p);
  }
}

template <class A>
void EncodeArrayOp(Writer& w, const TypeInfo& t, const void* v) {
  auto& a = *static_cast<const A*>(v);
  w.Uint(a.size());
  for (const auto& e : a) EncodeElem(w, t.elem, e);
}
template <class A>
bool DecodeArrayOp(Reader& r, void* v, const Plan& p) {
  auto& a = *static_cast<A*>(v);
  std::uint64_t n;
  if (!r.Uint(n)) return false;
  if (n != a.size()) return r.Fail("array count differs from its length");
  if (!r.Charge(n, RecordBehind<typename ArrayTraits<A>::Elem>())) return false;
  if (!r.Enter()) return false;
  for (auto& e : a) {
    if (!DecodeElem(r, p.type->elem, *p.elem, e)) return false;
  }
  r.Leave();
  return true;
}

template <class L>
void EncodeListOp(Writer& w, const TypeInfo& t, const void* v) {
  auto& l = *static_cast<const L*>(v);
  w.Uint(l.size());
  for (const auto& e : l) EncodeElem(w, t.elem, e);
}
template <class L>
bool DecodeListOp(Reader& r, void* v, const Plan& p) {
  auto& l = *static_cast<L*>(v);
  using E = typename ListTraits<L>::Elem;
  std::uint64_t n;
  if (!r.Uint(n)) return false;
  // No more elements than the rest of the message holds at their smallest,
  // and no more memory for them than the read may still take.
  if (n > r.Remaining() / p.elemMinBytes) return r.Fail("count runs past the message");
  if (!r.Charge(n, sizeof(E) + RecordBehind<E>())) return false;
  if (!r.Enter()) return false;
  l.clear();
  if constexpr (requires { l.reserve(0); }) l.reserve(n);
  for (std::uint64_t i = 0; i < n; ++i) {
    l.emplace_back();
    if (!DecodeElem(r, p.type->elem, *p.elem, l.back())) return false;
  }
  r.Leave();
  return true;
}

template <class T>
std::string ElemName() {
  if constexpr (IsReference<T>) {
    return ReferenceTypeName(TypeOf<typename RefTraits<T>::Target>().name);
  } else {
    return TypeOf<T>().name;
  }
}

template <class T>
TypeInfo BuildType() {
  TypeInfo t;
  if constexpr (std::is_same_v<T, bool>) {
    t.kind = Kind::Bool;
    t.name = "bool";
  } else if constexpr (IsSignedInt<T> || IsUnsignedInt<T>) {
    // Any value of the underlying type is a valid value only with a fixed one.
    if constexpr (std::is_enum_v<T>) {
      static_assert(requires { T{std::underlying_type_t<T>{}}; }, "an enumeration needs a fixed underlying type");
    }
    t.kind = IsSignedInt<T> ? Kind::Int : Kind::Uint;
    t.name = IsSignedInt<T> ? "int" : "uint";
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(sizeof(T) <= sizeof(double), "long double cannot be encoded");
    t.kind = Kind::Float;
    t.name = "float64";
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = Kind::String;
    t.name = "string";
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    t.kind = Kind::Bytes;
    t.name = "[]byte";
  } else if constexpr (std::is_same_v<T, Time>) {
    t.kind = Kind::SelfEncoded;
    t.name = T::kTypeName;
  } else if constexpr (ArrayTraits<T>::value) {
    using E = typename ArrayTraits<T>::Elem;
    t.kind = Kind::Array;
    t.length = ArrayTraits<T>::length;
    t.elem = SlotFor<E>();
    t.name = ArrayTypeName(t.length, ElemName<E>());
  } else if constexpr (ListTraits<T>::value) {
    using E = typename ListTraits<T>::Elem;
    t.kind = Kind::List;
    t.elem = SlotFor<E>();
    t.name = ListTypeName(ElemName<E>());
  } else {
    static_assert(sizeof(T) == 0, "this type cannot be encoded in a record stream");
  }
  t.isZero = &ZeroOp<T>;
  if constexpr (kScalar<T>) {
    t.encode = &EncodeScalarOp<T>;
    t.decode = &DecodeScalarOp<T>;
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    t.encode = &EncodeBytesOp;
    t.decode = &DecodeBytesOp;
  } else if constexpr (std::is_same_v<T, Time>) {
    t.encode = &EncodeSelfOp<T>;
    t.decode = &DecodeSelfOp<T>;
  } else if constexpr (ArrayTraits<T>::value) {
    t.encode = &EncodeArrayOp<T>;
    t.decode = &DecodeArrayOp<T>;
  } else {
    t.encode = &EncodeListOp<T>;
    t.decode = &DecodeListOp<T>;
  }
  return t;
}

}  // namespace detail

// The type of a C++ type: its record description, or the one shared
// description of that array, list or scalar type.
template <class T>
const TypeInfo& TypeOf() {
  if constexpr (IsRecord<T>) {
    return DescribeRecord(Tag<T>{});
  } else {
    static_assert(!IsReference<T>, "a reference has the type of its record");
    static const TypeInfo t = detail::BuildType<T>();
    return t;
  }
}

// A declared array or list type of its own, apart from every other use of
// the same C++ type.
template <class T>
struct DistinctTypeRef {
  const TypeInfo* info;
};
template <class T>
DistinctTypeRef<T> DistinctType(std::string name) {
  static_assert(ArrayTraits<T>::value || ListTraits<T>::value, "only arrays and lists take a distinct type");
  TypeInfo t = detail::BuildType<T>();
  t.name = std::move(name);
  return {&detail::Keep(std::move(t))};
}

template <class B, class M>
struct FieldDecl {
  using Owner = B;
  using Member = M;
  const char* name;
  M B::*member;
  const TypeInfo* fixed = nullptr;
};

template <class B, class M>
FieldDecl<B, M> Field(const char* name, M B::*member) {
  return {name, member, nullptr};
}
template <class B, class M>
FieldDecl<B, M> Field(const char* name, M B::*member, DistinctTypeRef<M> type) {
  return {name, member, type.info};
}

// The description of record type R: its name and its sent fields in order.
template <class R, class... B, class... M>
TypeInfo Record(std::string name, FieldDecl<B, M>... fields) {
  static_assert((std::is_base_of_v<B, R> && ...), "a field of another record");
  TypeInfo t;
  t.kind = Kind::Record;
  t.name = std::move(name);
  t.isZero = [](const void*) { return false; };
  t.encode = &detail::EncodeRecord;
  t.decode = &detail::DecodeRecord;
  auto add = [&t](auto decl) {
    using D = decltype(decl);
    using Mem = typename D::Member;
    FieldInfo f;
    f.name = decl.name;
    f.slot = detail::SlotFor<Mem>();
    if (decl.fixed) f.slot.fixed = decl.fixed;
    f.access = std::make_shared<detail::MemberAccessOf<R, typename D::Owner, Mem>>(decl.member);
    t.fields.push_back(std::move(f));
  };
  (add(fields), ...);
  return t;
}

// ---- encoding and decoding whole streams ----

// Encodes one value (a record, or a reference to one) as a whole stream: the
// definitions of every type it needs, then the value.
template <class T>
MaybeError Encode(const T& value, std::vector<std::uint8_t>& out) {
  if constexpr (IsReference<T>) {
    if (!value) return GameError{"record stream: cannot write an absent value"};
    return Encode(*value, out);
  } else {
    static_assert(IsRecord<T>, "the value of a stream is a record");
    return detail::EncodeValue(TypeOf<T>(), &value, out);
  }
}

// Reads the first value of a stream into dest. Fields the stream lacks keep
// what dest held; on error nothing is promised about dest.
template <class T>
MaybeError Decode(std::span<const std::uint8_t> data, T& dest) {
  static_assert(IsRecord<T>, "the value of a stream is a record");
  return detail::DecodeBytes(data, TypeOf<T>(), &dest);
}

// Reads from an open file, message by message, up to the first value; nothing
// behind it is read.
template <class T>
MaybeError DecodeFile(std::FILE* file, T& dest) {
  static_assert(IsRecord<T>, "the value of a stream is a record");
  return detail::DecodeFile(file, TypeOf<T>(), &dest);
}

// Reads a file just written, from its start; an error keeps it from
// replacing the old one.
using ReadBack = std::function<MaybeError(std::FILE* written)>;

// Replaces the file at path with bytes through a temporary file beside it:
// the old file stays whole unless the new one is complete on disk (and, given
// readBack, reads back from there). A new file gets permission bits 0666 (less
// the umask); an existing file keeps its own, and one that cannot be opened
// for writing is an error as before. No link is followed: whatever stands at
// the temporary name is removed first (a directory there fails the write),
// and a link at path itself is replaced, its target left alone.
MaybeError ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes, const ReadBack& readBack = {});

// The system calls ReplaceFile makes, so tests can make each of them fail.
struct FileCalls {
  long (*write)(int fd, const void* p, std::size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
FileCalls RealFileCalls();
void SetFileCallsForTesting(const FileCalls* calls);  // nullptr: the real ones

// Forgets every type id given so far, so the next write allocates from 65
// again as in a fresh process. Tests only.
void ResetTypeIdsForTesting();
// The id a type has been given in this process, or 0.
std::int64_t AllocatedTypeId(const TypeInfo& t);

// The unsigned and signed integer forms, on their own.
void AppendUint(std::vector<std::uint8_t>& out, std::uint64_t v);
void AppendInt(std::vector<std::uint8_t>& out, std::int64_t v);
void AppendFloat(std::vector<std::uint8_t>& out, double v);

}  // namespace vs::rs
