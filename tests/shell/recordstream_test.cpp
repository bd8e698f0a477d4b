/*
 * Tests the rs record stream: its integer and float byte forms, the exact bytes written for the
 * settings record, how type ids are handed out and in what order types are defined, round trips of
 * every field kind, reading by field name, the date encoding, and rejection of malformed or
 * oversized input. The global operator new and delete are replaced so that each allocation updates
 * a live and a peak byte count, which lets the limit tests measure the most memory one decode
 * took. Most helpers build messages by hand from the format's rules, using the library only for
 * its integer forms. Type ids persist across Encode calls, so each test that checks ids or exact
 * id bytes first calls ResetTypeIdsForTesting, after which ids start at 65.
 */
#include "shell/recordstream.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "shell/config.h"

// Every allocation of this program is counted, so a test can see the most
// memory a read took.
namespace {
// liveBytes is the usable size of everything allocated and not yet freed; peakBytes is the highest
// liveBytes seen since a test last stored into it.
std::atomic<std::size_t> liveBytes{0}, peakBytes{0};
// Shared by every operator new below, so all allocation forms count the same way and pair with
// CountedDelete.
void* CountedNew(std::size_t n) {
  // A zero-byte request still gets a distinct, non-null block, so new of size 0 keeps its usual
  // meaning.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  // The usable size is counted rather than n, because CountedDelete only has the pointer and must
  // subtract exactly what was added here.
  const std::size_t size = malloc_usable_size(p);
  // fetch_add returns the value before the addition, so adding size again gives the new total.
  const std::size_t now = liveBytes.fetch_add(size) + size;
  std::size_t peak = peakBytes.load();
  // Raises the peak only if it is still below now. On failure compare_exchange_weak reloads peak,
  // and the loop ends once another thread has stored a value at least as high.
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}
// Deleting null is a no-op, as the language requires, and must not touch the count.
void CountedDelete(void* p) noexcept {
  if (p == nullptr) return;
  // Subtracts the same usable size that CountedNew added for this block, so liveBytes goes back to
  // where it was.
  liveBytes.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
}  // namespace
// The array and sized forms all route here, so a block from any new form can be freed by any
// delete form.
void* operator new(std::size_t n) { return CountedNew(n); }
void* operator new[](std::size_t n) { return CountedNew(n); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
// The size argument is ignored, since malloc_usable_size gives the amount that was counted.
void operator delete(void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedDelete(p); }
// The no-throw forms too: a library's allocation must never reach another allocator's delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // CountedNew throws std::bad_alloc when malloc fails; the nothrow form turns that into a null
  // return instead.
  try {
    return CountedNew(n);
  } catch (...) {
    return nullptr;
  }
}
// Forwards to the nothrow scalar form, so array requests are counted the same way.
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }

namespace vs {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a list of ints into bytes, keeping only the low eight bits of each.
Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
  return out;
}
// The characters of s as raw bytes, with no length prefix and no terminator.
Bytes Str(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Joins the parts in order into one byte vector.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Unsigned integer form as the library writes it: one byte below 128, otherwise a byte of 256
// minus the byte count, then the value in big-endian bytes without leading zeros.
Bytes U(std::uint64_t v) {
  Bytes out;
  rs::AppendUint(out, v);
  return out;
}
// Signed integer form as the library writes it; see the rows of UnsignedSignedAndFloat for how
// values map to bytes.
Bytes I(std::int64_t v) {
  Bytes out;
  rs::AppendInt(out, v);
  return out;
}
// Spaced upper-case hex, so that a failed comparison prints both byte strings in a form that can
// be read.
std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (std::uint8_t x : b) {
    // Each byte takes three characters, "FF ", plus the terminator, which is exactly the four
    // bytes of buf.
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  return s;
}

// The messages of a stream, each without its byte count.
std::vector<Bytes> Messages(const Bytes& stream) {
  // Splits the stream at each length prefix and keeps only the message bodies, so tests can index
  // the messages and check their first bytes.
  std::vector<Bytes> out;
  std::size_t i = 0;
  while (i < stream.size()) {
    // The length uses the unsigned form: a first byte below 128 is the length itself.
    std::uint64_t len = stream[i];
    std::size_t head = 1;
    // Otherwise the first byte counts down from 256. For example, FE 01 00 gives n = 2 and a
    // length of 0x0100, which is 256.
    if (len >= 128) {
      std::size_t n = 256 - len;
      len = 0;
      for (std::size_t k = 0; k < n; ++k) len = (len << 8) | stream[i + 1 + k];
      head += n;
    }
    // The body starts after the head bytes and runs for len bytes; the next message starts right
    // after it.
    out.emplace_back(stream.begin() + static_cast<long>(i + head), stream.begin() + static_cast<long>(i + head + len));
    i += head + len;
  }
  return out;
}

// Puts the unsigned byte count in front of a message body, as every message in a stream needs.
Bytes Framed(const Bytes& body) { return Cat({U(body.size()), body}); }

// Hand-made messages, written from the format's rules alone.
Bytes Common(std::string_view name, std::int64_t id) { return Cat({B({0x01}), U(name.size()), Str(name), B({0x01}), I(id), B({0x00})}); }
// Common, above, writes a type's shared description: step 1 to the name, its length and bytes,
// step 1 to the id, then 00 to close it. RecordDef wraps that in a record definition.
Bytes RecordDef(std::int64_t id, const std::vector<std::pair<std::string, std::int64_t>>& fields) {
  // The negative id marks a definition message. 03 steps to the record description and 01 steps
  // into its common part, named "R" whatever the real name is.
  Bytes body = Cat({I(-id), B({0x03, 0x01}), Common("R", id)});
  // With no fields, the fields list is left out entirely, the same way the writer omits any empty
  // field.
  if (!fields.empty()) {
    // 01 steps to the fields list, followed by its count. Each field is then a step to its name,
    // the name, a step to its type id, the id, and 00.
    body = Cat({body, B({0x01}), U(fields.size())});
    for (const auto& [name, fid] : fields) body = Cat({body, B({0x01}), U(name.size()), Str(name), B({0x01}), I(fid), B({0x00})});
  }
  // The first 00 closes the record description and the second closes the definition.
  return Framed(Cat({body, B({0x00, 0x00})}));
}
// An array definition: step 1 to the array description, then the common part, the element id and
// the length, each one step on from the last.
Bytes ArrayDef(std::int64_t id, std::int64_t elem, std::int64_t len) {
  return Framed(Cat({I(-id), B({0x01, 0x01}), Common("A", id), B({0x01}), I(elem), B({0x01}), I(len), B({0x00, 0x00})}));
}
// A list definition, reached by step 2, holding only the element id.
Bytes ListDef(std::int64_t id, std::int64_t elem) {
  return Framed(Cat({I(-id), B({0x02, 0x01}), Common("L", id), B({0x01}), I(elem), B({0x00, 0x00})}));
}
// A map definition, reached by step 4, with the key id followed by the element id.
Bytes MapDef(std::int64_t id, std::int64_t key, std::int64_t elem) {
  return Framed(Cat({I(-id), B({0x04, 0x01}), Common("M", id), B({0x01}), I(key), B({0x01}), I(elem), B({0x00, 0x00})}));
}
// Step 5 marks a type that encodes itself. Its name "Time" is what the library's date uses, and
// Target defines its When field this way.
Bytes SelfDef(std::int64_t id) { return Framed(Cat({I(-id), B({0x05, 0x01}), Common("Time", id), B({0x00, 0x00})})); }
// A value message: the positive type id followed by the encoded value.
Bytes Value(std::int64_t id, const Bytes& payload) { return Framed(Cat({I(id), payload})); }

// ---- record types of the tests ----

enum class Weapon : std::int64_t { Sword, Spear, Bow };

// Small nested record, used for fields that hold records, references, optionals and lists.
struct Inner {
  std::int64_t A = 0;
  std::string S;
  bool operator==(const Inner&) const = default;
};
// Each record type supplies its description through a DescribeRecord overload on rs::Tag. The
// function-local static builds it once, on first use.
inline const rs::RecordType& DescribeRecord(rs::Tag<Inner>) {
  static const rs::RecordType t = rs::Record<Inner>("Inner", rs::Field("A", &Inner::A), rs::Field("S", &Inner::S));
  return t;
}

// One field of each kind the writer handles. unsent is left out of the description on purpose.
struct Everything {
  bool Flag = false;
  std::int64_t Int = 0;
  std::int32_t Narrow = 0;
  std::uint64_t Unsigned = 0;
  double Float = 0;
  std::string Text;
  std::vector<std::uint8_t> Raw;
  Inner Nested;
  std::shared_ptr<Inner> Ref;
  std::optional<Inner> Opt;
  std::array<std::int64_t, 3> Arr{};
  std::vector<Inner> List;
  std::vector<std::string> Names;
  std::deque<Inner> Queue;
  std::vector<std::shared_ptr<Inner>> RefList;
  rs::Time When;
  Weapon Kind = Weapon::Sword;
  std::vector<std::array<std::int64_t, 2>> Pairs;
  // Not named in DescribeRecord, so it is never written and a decode never touches it.
  std::int64_t unsent = 0;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<Everything>) {
  // Field order fixes each field's position, and the stream moves between fields by the difference
  // in position.
  static const rs::RecordType t = rs::Record<Everything>(
      "Everything", rs::Field("Flag", &Everything::Flag), rs::Field("Int", &Everything::Int),
      rs::Field("Narrow", &Everything::Narrow), rs::Field("Unsigned", &Everything::Unsigned),
      rs::Field("Float", &Everything::Float), rs::Field("Text", &Everything::Text), rs::Field("Raw", &Everything::Raw),
      rs::Field("Nested", &Everything::Nested), rs::Field("Ref", &Everything::Ref), rs::Field("Opt", &Everything::Opt),
      rs::Field("Arr", &Everything::Arr), rs::Field("List", &Everything::List), rs::Field("Names", &Everything::Names),
      rs::Field("Queue", &Everything::Queue), rs::Field("RefList", &Everything::RefList),
      rs::Field("When", &Everything::When), rs::Field("Kind", &Everything::Kind),
      rs::Field("Pairs", &Everything::Pairs));
  return t;
}

// Compares field by field so that a failure names the field that differs; unsent is not compared.
void ExpectSame(const Everything& a, const Everything& b) {
  EXPECT_EQ(a.Flag, b.Flag);
  EXPECT_EQ(a.Int, b.Int);
  EXPECT_EQ(a.Narrow, b.Narrow);
  EXPECT_EQ(a.Unsigned, b.Unsigned);
  // Compares the bits, so -0.1 must come back with exactly the same bits and a sign of zero would
  // not be lost.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Float), std::bit_cast<std::uint64_t>(b.Float));
  EXPECT_EQ(a.Text, b.Text);
  EXPECT_EQ(a.Raw, b.Raw);
  EXPECT_EQ(a.Nested, b.Nested);
  // A plain ASSERT here stops the function before *a.Ref is read when only one side has a value.
  ASSERT_EQ(a.Ref == nullptr, b.Ref == nullptr);
  if (a.Ref) {
    EXPECT_EQ(*a.Ref, *b.Ref);
  }
  EXPECT_EQ(a.Opt, b.Opt);
  EXPECT_EQ(a.Arr, b.Arr);
  EXPECT_EQ(a.List, b.List);
  EXPECT_EQ(a.Names, b.Names);
  EXPECT_EQ(a.Queue, b.Queue);
  ASSERT_EQ(a.RefList.size(), b.RefList.size());
  // Dereferences every element, so this expects lists whose entries are all non-null, as
  // FullValue's are.
  for (std::size_t i = 0; i < a.RefList.size(); ++i) EXPECT_EQ(*a.RefList[i], *b.RefList[i]);
  EXPECT_EQ(a.When, b.When);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Pairs, b.Pairs);
}

// Fills every field with an edge value: the int64 minimum, the uint64 maximum, non-ASCII text,
// empty strings, all-zero nested records and a date with an offset.
Everything FullValue() {
  Everything e;
  e.Flag = true;
  e.Int = std::numeric_limits<std::int64_t>::min();
  e.Narrow = -123456;
  e.Unsigned = std::numeric_limits<std::uint64_t>::max();
  e.Float = -0.1;
  e.Text = "ヴェノスピア";
  e.Raw = {0, 255, 7};
  e.Nested = {0, ""};  // all zero, still written
  e.Ref = std::make_shared<Inner>(Inner{5, "ref"});
  e.Opt = Inner{-5, ""};
  e.Arr = {0, -1, 1};
  e.List = {{1, "a"}, {}, {3, "c"}};
  e.Names = {"", "ルーファス"};
  e.Queue = {{9, "q"}};
  // The second reference points at an all-zero Inner, which must still come back as a record
  // rather than as null.
  e.RefList = {std::make_shared<Inner>(Inner{2, "x"}), std::make_shared<Inner>()};
  // An offset of nine hours east, so the round trip also checks the offset stored with the date.
  e.When = rs::Time::FromUnix(1700000000, 123456789, 9 * 3600);
  e.Kind = Weapon::Bow;
  e.Pairs = {{1, 2}, {0, 0}};
  // Gives unsent a value so the tests can check that it does not travel.
  e.unsent = 77;
  return e;
}

// ---- the integer forms ----

TEST(RecordStreamForms, UnsignedSignedAndFloat) {
  // Each row pairs a value with its expected bytes. The 2^63 and maximum rows need all eight
  // bytes, which gives the count byte F8, that is 256 minus 8.
  struct Row {
    std::uint64_t u;
    Bytes want;
  };
  const Row unsignedRows[] = {
      {0, B({0x00})},
      {127, B({0x7F})},
      {128, B({0xFF, 0x80})},
      {255, B({0xFF, 0xFF})},
      {256, B({0xFE, 0x01, 0x00})},
      {std::uint64_t{1} << 63, B({0xF8, 0x80, 0, 0, 0, 0, 0, 0, 0})},
      {std::numeric_limits<std::uint64_t>::max(), B({0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  // 128 no longer fits one byte, so it takes FF, meaning one byte follows, and then 80. 256 needs
  // two bytes, so it takes FE 01 00.
  for (const Row& r : unsignedRows) EXPECT_EQ(Hex(U(r.u)), Hex(r.want)) << r.u;

  struct SRow {
    std::int64_t i;
    Bytes want;
  };
  // A signed value is shifted left one bit, and a negative value is complemented first and has its
  // low bit set. So 1 becomes 2, -1 becomes 1, 100 becomes 200 (FF C8) and -65 becomes 129 (FF
  // 81).
  const SRow signedRows[] = {
      {0, B({0x00})},
      {-1, B({0x01})},
      {1, B({0x02})},
      {100, B({0xFF, 0xC8})},
      {65, B({0xFF, 0x82})},
      {-65, B({0xFF, 0x81})},
      {300, B({0xFE, 0x02, 0x58})},
      {std::numeric_limits<std::int64_t>::max(), B({0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})},
      {std::numeric_limits<std::int64_t>::min(), B({0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  // The int64 maximum becomes all ones except the low bit and the minimum becomes all ones, so
  // both take the full eight-byte form.
  for (const SRow& r : signedRows) EXPECT_EQ(Hex(I(r.i)), Hex(r.want)) << r.i;

  // A float's bits are written byte-reversed and then in the unsigned form. 1.5 is 3FF8 followed
  // by zeros, so it becomes F8 3F with a two-byte count.
  Bytes f;
  rs::AppendFloat(f, 1.5);
  EXPECT_EQ(Hex(f), Hex(B({0xFE, 0xF8, 0x3F})));
  f.clear();
  // 2.0 reverses to a single 40 byte, which is below 128 and so needs no count byte.
  rs::AppendFloat(f, 2.0);
  EXPECT_EQ(Hex(f), Hex(B({0x40})));
}

// ---- the settings file, byte for byte ----

Bytes DefaultsStream() {
  // Encode returns an empty MaybeError on success, so EXPECT_FALSE here means the write worked.
  Bytes out;
  EXPECT_FALSE(rs::Encode(GlobalConfig::Defaults(), out));
  return out;
}

// The exact bytes of the first settings write in a process: four definitions, GlobalConfig,
// AbstractGamePad and its two arrays, followed by one value message.
TEST(RecordStreamSettings, FirstWriteOfAProcess) {
  // Resets id allocation, so GlobalConfig gets 65 whatever earlier tests wrote.
  rs::ResetTypeIdsForTesting();
  std::vector<Bytes> msgs = Messages(DefaultsStream());
  ASSERT_EQ(msgs.size(), 5u);

  // Messages dropped the length, so the expected length byte 49 (73) is put back in front, and the
  // comparison then also pins the body to that length.
  Bytes first = Cat({B({0x49}), msgs[0]});
  // FF 81 defines id 65. Then come 03 01 01, the name of length 0C, and the id FF 82. Four fields
  // follow, each as a name and a type id: 04 is the built-in integer, and Pad points at 66 (FF
  // 84).
  Bytes wantFirst = Cat({B({0x49, 0xFF, 0x81, 0x03, 0x01, 0x01, 0x0C}), Str("GlobalConfig"),
                         B({0x01, 0xFF, 0x82, 0x00, 0x01, 0x04}),
                         B({0x01, 0x06}), Str("VolBgm"), B({0x01, 0x04, 0x00}),
                         B({0x01, 0x05}), Str("VolSe"), B({0x01, 0x04, 0x00}),
                         B({0x01, 0x03}), Str("Pad"), B({0x01, 0xFF, 0x84, 0x00}),
                         B({0x01, 0x0C}), Str("Transparency"), B({0x01, 0x04, 0x00}),
                         B({0x00, 0x00})});
  EXPECT_EQ(Hex(first), Hex(wantFirst));

  // The pad's record definition, -66, with its two array fields typed 67 (FF 86) and 68 (FF 88).
  Bytes wantPad = Cat({B({0xFF, 0x83, 0x03, 0x01, 0x01, 0x0F}), Str("AbstractGamePad"),
                       B({0x01, 0xFF, 0x84, 0x00, 0x01, 0x02}),
                       B({0x01, 0x06}), Str("KeyMap"), B({0x01, 0xFF, 0x86, 0x00}),
                       B({0x01, 0x06}), Str("PadMap"), B({0x01, 0xFF, 0x88, 0x00}),
                       B({0x00, 0x00})});
  EXPECT_EQ(Hex(msgs[1]), Hex(wantPad));

  // The two arrays: -67 and -68, an array description whose name is free,
  // then element id 2 and length 10.
  const Bytes arrayIds[] = {B({0xFF, 0x85}), B({0xFF, 0x87})};
  const Bytes commonIds[] = {B({0x01, 0xFF, 0x86, 0x00}), B({0x01, 0xFF, 0x88, 0x00})};
  for (int k = 0; k < 2; ++k) {
    const Bytes& m = msgs[2 + k];
    ASSERT_GT(m.size(), 16u);
    // The first five bytes are the defining id and the steps to the array description, its common
    // part and its name.
    EXPECT_EQ(Hex(Bytes(m.begin(), m.begin() + 5)), Hex(Cat({arrayIds[k], B({0x01, 0x01, 0x01})})));
    // The array's name length is not pinned; the test only uses it to find where the rest of the
    // message starts.
    std::size_t nameLen = m[5];
    // Ten bytes follow the name: four for the id, two for the element type, two for the length and
    // two closing bytes.
    ASSERT_EQ(m.size(), 6 + nameLen + 10);
    Bytes tail(m.begin() + static_cast<long>(6 + nameLen), m.end());
    // The element is 04, the integer type, and the length is 14, which is signed 10.
    EXPECT_EQ(Hex(tail), Hex(Cat({commonIds[k], B({0x01, 0x04, 0x01, 0x14, 0x00, 0x00})})));
  }

  // The value message with its length byte, 27 (39), put back. In order it holds id 65, steps and
  // values for VolBgm and VolSe (FF C8 is 100), the pad as two counted lists of ten integers
  // closed by 00, and Transparency as FF A0, which is 80.
  Bytes value = Cat({B({0x27}), msgs[4]});
  Bytes want = B({0x27, 0xFF, 0x82, 0x01, 0xFF, 0xC8, 0x01, 0xFF, 0xC8, 0x01, 0x01, 0x0A, 0x32, 0x2E, 0x04, 0xFF,
                  0xC8, 0x00, 0x24, 0x3E, 0x3C, 0x38, 0x3A, 0x01, 0x0A, 0x00, 0x02, 0x04, 0x06, 0x08, 0x0A, 0x18,
                  0x1E, 0x1A, 0x1C, 0x00, 0x01, 0xFF, 0xA0, 0x00});
  // The length byte plus 39 body bytes.
  EXPECT_EQ(value.size(), 40u);
  EXPECT_EQ(Hex(value), Hex(want));

  // Identity comes from the declared type: the two ten-integer arrays differ.
  const rs::TypeInfo& pad = rs::TypeOf<AbstractGamePad>();
  // AllocatedTypeId reports the id the last Encode gave each type, in the order they were reached
  // from GlobalConfig.
  EXPECT_EQ(rs::AllocatedTypeId(rs::TypeOf<GlobalConfig>()), 65);
  EXPECT_EQ(rs::AllocatedTypeId(pad), 66);
  // The two pad arrays have the same shape, yet each field's declared type gets its own id.
  EXPECT_EQ(rs::AllocatedTypeId(pad.fields[0].slot.Type()), 67);
  EXPECT_EQ(rs::AllocatedTypeId(pad.fields[1].slot.Type()), 68);
}

// A zero scalar field is left out of the value and the next step grows to cover it. A nested
// record and its arrays are written even when they are all zero.
TEST(RecordStreamSettings, ZeroFieldsAreLeftOut) {
  rs::ResetTypeIdsForTesting();
  GlobalConfig c = GlobalConfig::Defaults();
  // With VolSe at zero, the step after VolBgm is 02, going straight to field 3, Pad, whose first
  // step 01 follows.
  c.VolSe = 0;
  Bytes out;
  ASSERT_FALSE(rs::Encode(c, out));
  // The value is the last message, since definitions come before it.
  Bytes v = Messages(out).back();
  // id 65, step 1 VolBgm 100, step 2 straight to Pad.
  EXPECT_EQ(Hex(Bytes(v.begin(), v.begin() + 7)), Hex(B({0xFF, 0x82, 0x01, 0xFF, 0xC8, 0x02, 0x01})));

  // With VolBgm at zero, the first step is 02 from the start and lands on VolSe, which holds 100.
  c = GlobalConfig::Defaults();
  c.VolBgm = 0;
  ASSERT_FALSE(rs::Encode(c, out));
  v = Messages(out).back();
  EXPECT_EQ(Hex(Bytes(v.begin(), v.begin() + 5)), Hex(B({0xFF, 0x82, 0x02, 0xFF, 0xC8})));

  // An all-zero pad is still written, arrays in full.
  c = GlobalConfig{};
  // out is passed again without clearing. The exact match below shows that Encode replaces the
  // earlier stream rather than adding to it.
  ASSERT_FALSE(rs::Encode(c, out));
  v = Messages(out).back();
  // Only the step 03 to Pad is left, then both arrays with count 0A and ten zero bytes each, and
  // then 00 for the pad and 00 for the value. Transparency, at zero, is left out.
  Bytes want = Cat({B({0xFF, 0x82, 0x03, 0x01, 0x0A}), Bytes(10, 0), B({0x01, 0x0A}), Bytes(10, 0), B({0x00, 0x00})});
  EXPECT_EQ(Hex(v), Hex(want));
}

// Ids stay with a type for the life of the process, but every Encode still writes all the
// definitions it needs.
TEST(RecordStreamSettings, LaterWritesKeepTheProcessIds) {
  rs::ResetTypeIdsForTesting();
  Bytes a = DefaultsStream();
  Everything e;
  Bytes other;
  ASSERT_FALSE(rs::Encode(e, other));
  Bytes b = DefaultsStream();
  // The second settings write still holds all four definitions, under the ids 65 to 68 it had
  // before.
  EXPECT_EQ(a, b);  // a fresh writer describes every type again, under the same ids
  // Everything is first reached after the settings types, so it takes the next free id, 69.
  EXPECT_EQ(rs::AllocatedTypeId(rs::TypeOf<Everything>()), 69);

  // In a process whose first write was something else, the settings take later ids.
  rs::ResetTypeIdsForTesting();
  // This time Everything takes 65 onward, so the settings types get higher ids and their bytes
  // differ.
  ASSERT_FALSE(rs::Encode(e, other));
  Bytes c = DefaultsStream();
  EXPECT_NE(a, c);
  GlobalConfig back;
  // Decoding matches fields by name, so a stream with different ids still fills the same values.
  ASSERT_FALSE(rs::Decode(c, back));
  EXPECT_EQ(back.Pad.KeyMap, GlobalConfig::Defaults().Pad.KeyMap);
  EXPECT_EQ(back.Transparency, 80);
}

// ---- ids and definitions of a save-shaped value ----

namespace save {
// A save-shaped set of nested records, lists, fixed arrays, a reference and a date, used to check
// the order in which ids are handed out and definitions are written.
struct Class {
  std::string Name;
  std::int64_t Level = 0;
};
struct Skill {
  std::int64_t Id = 0;
};
struct Orb {
  std::vector<Weapon> Weapons;
  save::Skill Skill;
};
struct Effect {
  std::int64_t Kind = 0;
};
struct Art {
  std::vector<Effect> Effects;
};
struct Unit {
  save::Class Class;
  std::shared_ptr<Orb> UniqueOrb;
  std::vector<Orb> Orbs;
  std::vector<Art> Arts;
  std::array<std::int64_t, 13> Base{};
  std::array<std::int64_t, 13> Grown{};
};
struct SavedParty {
  std::vector<std::int64_t> UnitIDs;
};
struct GameState {
  std::vector<Unit> Units;
  std::array<std::int64_t, 59> Flags{};
  std::vector<SavedParty> Parties;
  std::vector<std::string> Names;
};
struct SaveData {
  rs::Time Date;
  GameState State;
  bool AtChapterEnd = false;
};
// The DescribeRecord overloads for the save types; each builds its description once, on first use.
inline const rs::RecordType& DescribeRecord(rs::Tag<Class>) {
  static const auto t = rs::Record<Class>("Class", rs::Field("Name", &Class::Name), rs::Field("Level", &Class::Level));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<Skill>) {
  static const auto t = rs::Record<Skill>("Skill", rs::Field("Id", &Skill::Id));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<Orb>) {
  static const auto t = rs::Record<Orb>("Orb", rs::Field("Weapons", &Orb::Weapons), rs::Field("Skill", &Orb::Skill));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<Effect>) {
  static const auto t = rs::Record<Effect>("Effect", rs::Field("Kind", &Effect::Kind));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<Art>) {
  static const auto t = rs::Record<Art>("Art", rs::Field("Effects", &Art::Effects));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<Unit>) {
  static const auto t = rs::Record<Unit>("Unit", rs::Field("Class", &Unit::Class),
                                         rs::Field("UniqueOrb", &Unit::UniqueOrb), rs::Field("Orbs", &Unit::Orbs),
                                         rs::Field("Arts", &Unit::Arts), rs::Field("Base", &Unit::Base),
                                         rs::Field("Grown", &Unit::Grown));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<SavedParty>) {
  static const auto t = rs::Record<SavedParty>("SavedParty", rs::Field("UnitIDs", &SavedParty::UnitIDs));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<GameState>) {
  static const auto t = rs::Record<GameState>("GameState", rs::Field("Units", &GameState::Units),
                                              rs::Field("Flags", &GameState::Flags),
                                              rs::Field("Parties", &GameState::Parties),
                                              rs::Field("Names", &GameState::Names));
  return t;
}
inline const rs::RecordType& DescribeRecord(rs::Tag<SaveData>) {
  static const auto t = rs::Record<SaveData>("SaveData", rs::Field("Date", &SaveData::Date),
                                             rs::Field("State", &SaveData::State),
                                             rs::Field("AtChapterEnd", &SaveData::AtChapterEnd));
  return t;
}
}  // namespace save

// An id is handed out when a type is first reached, depth first, and a list's id comes only after
// its element type's whole subtree. Unit takes 68 and vector<Unit> 79.
TEST(RecordStreamIds, SaveShapedValueAllocatesDepthFirst) {
  // A default SaveData is enough, since ids and definitions depend on the types alone and not on
  // which fields are empty.
  rs::ResetTypeIdsForTesting();
  save::SaveData s;
  Bytes out;
  ASSERT_FALSE(rs::Encode(s, out));

  using rs::TypeOf;
  struct Row {
    const rs::TypeInfo& t;
    std::int64_t id;
  };
  // The reference UniqueOrb has no row of its own: Orb is reached through it first and takes 70,
  // and vector<Weapon> takes 71 while the enum itself uses the integer type.
  const Row rows[] = {
      {TypeOf<save::SaveData>(), 65}, {TypeOf<rs::Time>(), 66},
      {TypeOf<save::GameState>(), 67}, {TypeOf<save::Unit>(), 68},
      {TypeOf<save::Class>(), 69}, {TypeOf<save::Orb>(), 70},
      {TypeOf<std::vector<Weapon>>(), 71}, {TypeOf<save::Skill>(), 72},
      {TypeOf<std::vector<save::Orb>>(), 73}, {TypeOf<save::Art>(), 74},
      {TypeOf<save::Effect>(), 75}, {TypeOf<std::vector<save::Effect>>(), 76},
      {TypeOf<std::vector<save::Art>>(), 77}, {TypeOf<std::array<std::int64_t, 13>>(), 78},
      {TypeOf<std::vector<save::Unit>>(), 79}, {TypeOf<std::array<std::int64_t, 59>>(), 80},
      {TypeOf<save::SavedParty>(), 81}, {TypeOf<std::vector<std::int64_t>>(), 82},
      {TypeOf<std::vector<save::SavedParty>>(), 83}, {TypeOf<std::vector<std::string>>(), 84},
  };
  // The type's name is printed so that a failing row shows which type it was.
  for (const Row& r : rows) EXPECT_EQ(rs::AllocatedTypeId(r.t), r.id) << r.t.name;

  // Definitions: each type, then what it reaches, depth first; a list before its element.
  std::vector<std::int64_t> defined;
  // Reads the leading signed id of each message; only definitions, which carry a negative id, are
  // collected in stream order.
  for (const Bytes& m : Messages(out)) {
    std::int64_t id;
    // The Reader is given the message bounds; nullptr is passed as its third argument.
    rs::detail::Reader r(m.data(), m.data() + m.size(), nullptr);
    ASSERT_TRUE(r.Int(id));
    if (id < 0) defined.push_back(-id);
  }
  // Definitions come out in the order types are reached, but a list is defined before its element.
  // So 79, for vector<Unit>, comes right after GameState and before Unit.
  std::vector<std::int64_t> want = {65, 66, 67, 79, 68, 69, 70, 71, 72, 73, 77, 74, 76, 75, 78, 80, 83, 81, 82, 84};
  EXPECT_EQ(defined, want);
}

// A default Unit: the empty Class record is written, the null reference and empty lists are left
// out, and both arrays are written in full.
TEST(RecordStreamIds, UnitWithoutOrbsWritesClassAndArraysInFull) {
  rs::ResetTypeIdsForTesting();
  save::Unit u;
  Bytes out;
  ASSERT_FALSE(rs::Encode(u, out));
  Bytes v = Messages(out).back();
  // id 65; Class (empty record), then straight to the two arrays.
  Bytes want = Cat({B({0xFF, 0x82, 0x01, 0x00, 0x04, 0x0D}), Bytes(13, 0), B({0x01, 0x0D}), Bytes(13, 0), B({0x00})});
  // FF 82 is id 65, 01 steps to Class and 00 closes it at once. 04 jumps from Class, field 1, to
  // Base, field 5, past UniqueOrb, Orbs and Arts. Each array is 0D (13) zeros.
  EXPECT_EQ(Hex(v), Hex(want));
}

// ---- round trips and reading by name ----

TEST(RecordStreamRoundTrip, EveryKindOfField) {
  // Tries both the value full of edge cases and the default value, where almost every field is
  // left out.
  for (const Everything& e : {FullValue(), Everything{}}) {
    Bytes out;
    ASSERT_FALSE(rs::Encode(e, out));
    Everything back;
    // A marker value: unsent is not a described field, so Decode must leave it alone.
    back.unsent = -1;
    ASSERT_FALSE(rs::Decode(out, back));
    ExpectSame(e, back);
    EXPECT_EQ(back.unsent, -1);  // not a sent field
  }
  // A reference given for the whole value is written as its record.
  auto p = std::make_shared<Everything>(FullValue());
  Bytes a, b;
  // A shared_ptr passed as the whole value is written exactly as the record it points to.
  ASSERT_FALSE(rs::Encode(p, a));
  ASSERT_FALSE(rs::Encode(*p, b));
  EXPECT_EQ(a, b);
  // A null pointer as the whole value makes Encode report an error.
  EXPECT_TRUE(rs::Encode(std::shared_ptr<Everything>(), a));
}

// A null entry in a list of references is an error on write, and the output is emptied.
TEST(RecordStreamRoundTrip, AbsentReferenceInAListIsAWriteError) {
  Everything e;
  e.RefList = {nullptr};
  // The output starts non-empty, so the test can check that the failed write leaves nothing
  // behind.
  Bytes out{1, 2, 3};
  EXPECT_TRUE(rs::Encode(e, out));
  EXPECT_TRUE(out.empty());
}

// Wide and Narrow share the record name "Shape" and have some fields in common, to test reading a
// stream from one into the other by field name.
struct Wide {
  std::int64_t Gone = 0;
  std::string Name;
  std::vector<Inner> Extras;
  std::array<std::int64_t, 4> Grid{};
  std::shared_ptr<Inner> Maybe;
  rs::Time Stamp;
  std::vector<std::uint8_t> Blob;
  double Ratio = 0;
  std::int64_t Level = 0;
  std::vector<std::vector<std::string>> Deep;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<Wide>) {
  // Its fields cover every kind that a reader without them must skip: records, arrays, references,
  // dates, raw bytes, floats and lists of lists.
  static const auto t = rs::Record<Wide>(
      "Shape", rs::Field("Gone", &Wide::Gone), rs::Field("Name", &Wide::Name), rs::Field("Extras", &Wide::Extras),
      rs::Field("Grid", &Wide::Grid), rs::Field("Maybe", &Wide::Maybe), rs::Field("Stamp", &Wide::Stamp),
      rs::Field("Blob", &Wide::Blob), rs::Field("Ratio", &Wide::Ratio), rs::Field("Level", &Wide::Level),
      rs::Field("Deep", &Wide::Deep));
  return t;
}
// Level and Name are in a different order than in Wide, so matching must go by name and not by
// position.
struct Narrow {
  std::int64_t Level = 0;
  std::string Name;
  std::int64_t Kept = 0;
};
// Kept has no counterpart in Wide, and Wide's other fields have none here.
inline const rs::RecordType& DescribeRecord(rs::Tag<Narrow>) {
  static const auto t = rs::Record<Narrow>("Shape", rs::Field("Level", &Narrow::Level), rs::Field("Name", &Narrow::Name),
                                           rs::Field("Kept", &Narrow::Kept));
  return t;
}

// Fields the stream has but the record lacks are skipped, and fields the record has but the stream
// lacks keep their previous values.
TEST(RecordStreamByName, SkipsUnknownFieldsAndKeepsMissingOnes) {
  Wide w;
  w.Gone = 9;
  w.Name = "名前";
  w.Extras = {{1, "x"}, {2, "y"}};
  w.Grid = {1, 2, 3, 4};
  w.Maybe = std::make_shared<Inner>(Inner{3, "m"});
  w.Stamp = rs::Time::UTCFromUnix(1, 2);
  w.Blob = {1, 2, 3};
  w.Ratio = 0.25;
  w.Level = 12;
  w.Deep = {{"a", "b"}, {}};
  Bytes out;
  ASSERT_FALSE(rs::Encode(w, out));
  Narrow n;
  n.Kept = 42;
  // Every Wide field other than Level and Name must be skipped without error to reach the end of
  // the value.
  ASSERT_FALSE(rs::Decode(out, n));
  EXPECT_EQ(n.Level, 12);
  EXPECT_EQ(n.Name, "名前");
  EXPECT_EQ(n.Kept, 42);  // the stream lacks it

  // And the other way: the narrow stream into the wide record.
  ASSERT_FALSE(rs::Encode(n, out));
  // Gone is set beforehand, so the test can see that a field missing from the stream is left
  // unchanged.
  Wide back;
  back.Gone = 5;
  ASSERT_FALSE(rs::Decode(out, back));
  EXPECT_EQ(back.Level, 12);
  EXPECT_EQ(back.Gone, 5);
}

// Decoding a reference allocates a fresh record rather than writing into the one the field already
// points to.
TEST(RecordStreamByName, ReferenceGetsANewRecord) {
  Everything src;
  src.Ref = std::make_shared<Inner>(Inner{0, "new"});
  Bytes out;
  ASSERT_FALSE(rs::Encode(src, out));
  Everything dst;
  auto old = std::make_shared<Inner>(Inner{5, "old"});
  dst.Ref = old;
  // src.Ref holds A = 0, which is left out on the wire, so only "new" travels; the fresh record
  // keeps A at its default of zero.
  ASSERT_FALSE(rs::Decode(out, dst));
  // The pointer is replaced, and the old record, possibly still shared elsewhere, is left
  // untouched.
  ASSERT_NE(dst.Ref, old);
  EXPECT_EQ(*dst.Ref, (Inner{0, "new"}));
  EXPECT_EQ(*old, (Inner{5, "old"}));
}

TEST(RecordStreamByName, SkipsAMapField) {
  // Maps never come from our writer, but a stream may hold one the reader does not know.
  Bytes s = Cat({RecordDef(65, {{"M", 66}, {"A", 2}}), MapDef(66, 6, 2),
                 Value(65, Cat({B({0x01, 0x02, 0x01}), Str("k"), B({0x04, 0x01}), Str("l"), B({0x06, 0x01, 0x0E, 0x00})}))});
  // The stream holds field M, a map from strings to integers with two entries, k to 2 and l to 3.
  // It is followed by A as 0E, which is 7.
  Inner in;
  // On failure the decode is run again only to print its error text.
  ASSERT_FALSE(rs::Decode(s, in)) << rs::Decode(s, in)->text;
  // A can only be 7 if the whole map was skipped correctly.
  EXPECT_EQ(in.A, 7);
}

TEST(RecordStreamByName, NothingBehindTheValueIsRead) {
  Bytes out;
  ASSERT_FALSE(rs::Encode(FullValue(), out));
  // Bytes after the value message are never looked at, so they cannot cause an error.
  out.insert(out.end(), {0xFF, 0x00, 0x13});  // garbage after the value
  Everything back;
  EXPECT_FALSE(rs::Decode(out, back));

  // From a file too: the reader stops after the value message.
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // The same stream with its trailing garbage, written to a file for DecodeFile.
  std::fwrite(out.data(), 1, out.size(), f);
  std::rewind(f);
  Everything fromFile;
  // The garbage is never read from the file either, so the decode succeeds.
  EXPECT_FALSE(rs::DecodeFile(f, fromFile));
  ExpectSame(FullValue(), fromFile);
  // The file position ends exactly after the value message, so the reader does not read ahead past
  // it.
  EXPECT_EQ(std::ftell(f), static_cast<long>(out.size() - 3));
  std::fclose(f);
}

// ---- the date ----

TEST(RecordStreamTime, Encoding) {
  // A date is a string of bytes: a version byte, eight bytes of seconds, four of nanoseconds and
  // two of offset in minutes. Version 2 adds one byte of leftover seconds.
  struct Row {
    rs::Time t;
    Bytes want;
  };
  // FFFF in the offset marks UTC, while a zero offset that is not UTC writes 0000. An offset of
  // -19815 seconds is -330 minutes (FEB6) and -15 seconds (F1), so it needs version 2.
  const Row rows[] = {
      {rs::Time::FromUnix(0, 5, 9 * 3600),
       B({0x01, 0, 0, 0, 0x0E, 0x77, 0x91, 0xF7, 0x00, 0, 0, 0, 5, 0x02, 0x1C})},
      {rs::Time::UTCFromUnix(0, 0), B({0x01, 0, 0, 0, 0x0E, 0x77, 0x91, 0xF7, 0x00, 0, 0, 0, 0, 0xFF, 0xFF})},
      {rs::Time::FromUnix(0, 0, -(5 * 3600 + 30 * 60 + 15)),
       B({0x02, 0, 0, 0, 0x0E, 0x77, 0x91, 0xF7, 0x00, 0, 0, 0, 0, 0xFE, 0xB6, 0xF1})},
      {rs::Time::FromUnix(0, 0, 0), B({0x01, 0, 0, 0, 0x0E, 0x77, 0x91, 0xF7, 0x00, 0, 0, 0, 0, 0x00, 0x00})},
  };
  // Each row is checked both ways: its exact bytes, and that decoding them gives back an equal
  // Time.
  for (const Row& r : rows) {
    Bytes got;
    // AppendEncoding returns an error value, so ASSERT_FALSE means the encoding succeeded.
    ASSERT_FALSE(r.t.AppendEncoding(got));
    EXPECT_EQ(Hex(got), Hex(r.want));
    rs::Time back;
    // DecodeFrom takes the encoded bytes alone, without a length prefix.
    ASSERT_FALSE(back.DecodeFrom(got));
    EXPECT_EQ(back, r.t);
  }
  Bytes junk;
  // -60 seconds is -1 minute, which is FFFF, the UTC marker, so the date cannot be written and an
  // error is returned.
  EXPECT_TRUE(rs::Time::FromUnix(0, 0, -60).AppendEncoding(junk));  // would read back as UTC

  // Wall gives the civil time at the stored offset: Unix 1700000000 plus nine hours is 07:13:20 on
  // 15 November 2023.
  rs::Time::Civil c = rs::Time::FromUnix(1700000000, 0, 9 * 3600).Wall();
  EXPECT_EQ(c.year, 2023);
  EXPECT_EQ(c.month, 11);
  EXPECT_EQ(c.day, 15);
  EXPECT_EQ(c.hour, 7);
  EXPECT_EQ(c.minute, 13);
  EXPECT_EQ(c.second, 20);
  // Unix ignores the offset and gives back the same instant.
  EXPECT_EQ(rs::Time::FromUnix(1700000000, 0, 9 * 3600).Unix(), 1700000000);
  // A default Time reads as 1 January of year 1.
  rs::Time::Civil first = rs::Time{}.Wall();
  EXPECT_EQ(first.year, 1);
  EXPECT_EQ(first.month, 1);
  EXPECT_EQ(first.day, 1);
}

// ---- malformed input ----

// The reader's record for the failure cases.
struct Target {
  // The record every failure case reads into. Its fields are an integer, a string, a list, a fixed
  // array of three, a narrow integer, a date and a reference to its own type.
  std::int64_t I = 0;
  std::string S;
  std::vector<std::int64_t> L;
  std::array<std::int64_t, 3> A{};
  std::int32_t N = 0;
  rs::Time When;
  // A reference to Target itself, so nested values can be chained to test the depth limit.
  std::shared_ptr<Target> Next;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<Target>) {
  static const auto t = rs::Record<Target>("Target", rs::Field("I", &Target::I), rs::Field("S", &Target::S),
                                           rs::Field("L", &Target::L), rs::Field("A", &Target::A),
                                           rs::Field("N", &Target::N), rs::Field("When", &Target::When),
                                           rs::Field("Next", &Target::Next));
  return t;
}

// A stream of Target's own shape: 65 Target, 66 list of ints, 67 [3]int, 68 Time.
Bytes TargetDefs() {
  // Next is defined as type 65 again, which makes the definition refer to itself.
  return Cat({RecordDef(65, {{"I", 2}, {"S", 6}, {"L", 66}, {"A", 67}, {"N", 2}, {"When", 68}, {"Next", 65}}),
              ListDef(66, 2), ArrayDef(67, 2, 3), SelfDef(68)});
}
// Appends a Target value message, with the given payload, after Target's definitions.
Bytes TargetValue(const Bytes& payload) { return Cat({TargetDefs(), Value(65, payload)}); }

// Builds a chain of depth + 1 nested Targets, linked through Next.
Bytes Chain(int depth) {
  Bytes p;
  // 07 steps from the start to field 7, Next, and opens the next Target.
  for (int i = 0; i < depth; ++i) p = Cat({p, B({0x07})});  // step to Next, again and again
  // One 00 closes each open record: depth nested ones plus the outer one.
  for (int i = 0; i <= depth; ++i) p = Cat({p, B({0x00})});
  return TargetValue(p);
}

// Each row must fail both from memory and from a file, and the memory error must carry the common
// prefix.
TEST(RecordStreamFailures, EveryMalformedInputIsAnError) {
  // A 15-byte version-1 date in UTC with all times zero, used by the date rows.
  const Bytes date15 = B({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
  struct Row {
    const char* what;
    Bytes stream;
  };
  // The rows cover framing, counts, type mismatches, array lengths, value ids, integer width,
  // dates, field steps, depth, definitions and skipped fields. For example, the 2^63 list count
  // fits the unsigned form, and 1<<40 does not fit N, which is an int32.
  const Row rows[] = {
      {"empty input", {}},
      {"definitions but no value", TargetDefs()},
      {"message length past the end", Cat({TargetDefs(), B({0x10, 0xFF, 0x82, 0x00})})},
      {"message length form cut short", Cat({TargetDefs(), B({0xFE, 0x01})})},
      {"empty message", Cat({TargetDefs(), B({0x00})})},
      {"value cut inside", Cat({TargetDefs(), B({0x03, 0xFF, 0x82, 0x01})})},
      {"string length past the message", TargetValue(Cat({B({0x02, 0x05}), Str("ab"), B({0x00})}))},
      {"list count past the message", TargetValue(B({0x03, 0x05, 0x02, 0x00}))},
      {"list count of 2^63", TargetValue(B({0x03, 0xF8, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x00}))},
      {"invalid unsigned form", TargetValue(B({0x01, 0x80, 0x00}))},
      {"string where an integer is expected",
       Cat({RecordDef(65, {{"I", 6}}), Value(65, Cat({B({0x01, 0x01}), Str("x"), B({0x00})}))})},
      {"integer where a list is expected", Cat({RecordDef(65, {{"L", 2}}), Value(65, B({0x01, 0x02, 0x00}))})},
      {"record where a string is expected", Cat({RecordDef(65, {{"S", 65}}), Value(65, B({0x00}))})},
      {"list where an array is expected",
       Cat({RecordDef(65, {{"A", 66}}), ListDef(66, 2), Value(65, B({0x01, 0x01, 0x02, 0x00}))})},
      {"array count differs from its length", TargetValue(B({0x04, 0x02, 0x02, 0x04, 0x00}))},
      {"array of another length",
       Cat({RecordDef(65, {{"A", 66}}), ArrayDef(66, 2, 2), Value(65, B({0x01, 0x02, 0x02, 0x04, 0x00}))})},
      {"array of strings for integers",
       Cat({RecordDef(65, {{"A", 66}}), ArrayDef(66, 6, 3), Value(65, B({0x01, 0x03, 0x00, 0x00, 0x00, 0x00}))})},
      {"value of a built-in type", Cat({TargetDefs(), Value(2, B({0x02}))})},
      {"value of an array type", Cat({TargetDefs(), Value(67, B({0x03, 0x00, 0x00, 0x00}))})},
      {"value of an undefined type", Cat({TargetDefs(), Value(90, B({0x00}))})},
      {"no field in common", Cat({RecordDef(65, {{"X", 2}, {"Y", 6}}), Value(65, B({0x01, 0x02, 0x00}))})},
      {"integer that does not fit", TargetValue(Cat({B({0x05}), I(std::int64_t{1} << 40), B({0x00})}))},
      {"date of an unknown version", TargetValue(Cat({B({0x06, 0x0F, 0x03}), Bytes(14, 0), B({0x00})}))},
      {"date of the wrong length", TargetValue(Cat({B({0x06, 0x0E}), Bytes(date15.begin(), date15.end() - 1), B({0x00})}))},
      {"version-2 date of version-1 length", TargetValue(Cat({B({0x06, 0x0F, 0x02}), Bytes(14, 0), B({0x00})}))},
      {"date self-encoded as a string", Cat({RecordDef(65, {{"When", 6}}), Value(65, Cat({B({0x01, 0x0F}), date15, B({0x00})}))})},
      {"field step past the fields", TargetValue(B({0x08, 0x02, 0x00}))},
      {"field step of 2^64 - 1", TargetValue(Cat({B({0x01, 0x02}), U(std::numeric_limits<std::uint64_t>::max()), B({0x00})}))},
      {"record without its close", TargetValue(B({0x01, 0x02}))},
      {"nesting too deep", Chain(rs::kMaxDepth + 5)},
      {"undefined field type", Cat({RecordDef(65, {{"I", 2}, {"Z", 99}}), Value(65, B({0x01, 0x02, 0x00}))})},
      {"field type defined nowhere, matched", Cat({RecordDef(65, {{"L", 99}}), Value(65, B({0x00}))})},
      {"type defined twice", Cat({TargetDefs(), ListDef(66, 2), Value(65, B({0x00}))})},
      {"definition of a built-in id", Cat({ListDef(6, 2), TargetDefs(), Value(65, B({0x00}))})},
      {"value id zero", Cat({TargetDefs(), Value(0, B({0x00}))})},
      {"definition with two descriptions",
       Cat({TargetDefs(), Framed(Cat({I(-70), B({0x02, 0x01}), Common("L", 70), B({0x01, 0x04, 0x00}),
                                      B({0x01, 0x01}), Common("M", 70), B({0x01, 0x04, 0x00, 0x00})})),
            Value(65, B({0x00}))})},
      {"definition with no description", Cat({Framed(Cat({I(-70), B({0x00})})), TargetDefs(), Value(65, B({0x00}))})},
      {"definition with data behind it",
       Cat({Framed(Cat({I(-70), B({0x02, 0x01}), Common("L", 70), B({0x01, 0x04, 0x00, 0x00, 0x00})})), TargetDefs(),
            Value(65, B({0x00}))})},
      {"definition field past its fields", Cat({Framed(Cat({I(-70), B({0x08, 0x00})})), TargetDefs(), Value(65, B({0x00}))})},
      {"negative array length", Cat({ArrayDef(70, 2, -1), TargetDefs(), Value(65, B({0x00}))})},
      {"definition cut inside", Cat({Framed(Cat({I(-70), B({0x02, 0x01, 0x01, 0x05})})), TargetDefs(), Value(65, B({0x00}))})},
      {"skipped field past the message",
       Cat({RecordDef(65, {{"I", 2}, {"Z", 6}}), Value(65, B({0x01, 0x02, 0x01, 0x09, 0x00}))})},
      {"skipped array count differs",
       Cat({RecordDef(65, {{"I", 2}, {"Z", 66}}), ArrayDef(66, 2, 2), Value(65, B({0x01, 0x02, 0x01, 0x01, 0x00, 0x00}))})},
      {"skipped list count of 2^63",
       Cat({RecordDef(65, {{"I", 2}, {"Z", 66}}), ListDef(66, 2),
            Value(65, B({0x01, 0x02, 0x01, 0xF8, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x00}))})},
      {"skipped value of an interface type", Cat({RecordDef(65, {{"I", 2}, {"Z", 8}}), Value(65, B({0x01, 0x02, 0x01, 0x00, 0x00}))})},
      {"skipped record nested too deeply",
       Cat({RecordDef(65, {{"I", 2}, {"Z", 66}}), RecordDef(66, {{"Z", 66}}),
            Value(65, Cat({B({0x01, 0x02, 0x01}), Bytes(rs::kMaxDepth + 5, 0x01), Bytes(rs::kMaxDepth + 6, 0x00)}))})},
  };
  for (const Row& r : rows) {
    // After shrink_to_fit the data has no spare capacity, so a read past the end leaves the
    // allocation.
    Bytes exact(r.stream);  // exactly sized, so the sanitizer catches any read past it
    exact.shrink_to_fit();
    Target t;
    MaybeError err = rs::Decode(exact, t);
    EXPECT_TRUE(err.has_value()) << r.what << ": " << Hex(exact);
    if (err) {
      // rfind with position 0 checks that the text starts with the prefix.
      EXPECT_EQ(err->text.rfind("record stream: ", 0), 0u) << err->text;
    }

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // An empty row writes nothing, so the file is empty too.
    if (!exact.empty()) std::fwrite(exact.data(), 1, exact.size(), f);
    std::rewind(f);
    Target ft;
    // The file path has its own reader, so every row is checked there as well.
    EXPECT_TRUE(rs::DecodeFile(f, ft).has_value()) << r.what << " (file)";
    std::fclose(f);
  }
}

// The same helpers make streams that read, which shows that the failures above come from the fault
// in each row and not from the helpers.
TEST(RecordStreamFailures, HandMadeStreamsOfTheRightShapeRead) {
  // The same helpers make valid streams, so the table's failures are the faults alone.
  const Bytes date15 = B({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0xFF, 0xFF});
  Bytes ok = TargetValue(Cat({B({0x01, 0x02, 0x01, 0x01}), Str("s"), B({0x01, 0x02, 0x04, 0x06, 0x01, 0x03, 0x02,
                                                                          0x04, 0x06, 0x01}),
                              I(-5), B({0x01, 0x0F}), date15, B({0x00})}));
  Target t;
  MaybeError err = rs::Decode(ok, t);
  // On failure, err->text shows why the stream did not read.
  ASSERT_FALSE(err) << err->text;
  EXPECT_EQ(t.I, 1);
  EXPECT_EQ(t.S, "s");
  EXPECT_EQ(t.L, (std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(t.A, (std::array<std::int64_t, 3>{1, 2, 3}));
  EXPECT_EQ(t.N, -5);
  // The date's nanosecond bytes end in 07, and its FFFF offset makes it UTC.
  EXPECT_EQ(t.When.nanoseconds, 7);
  EXPECT_TRUE(t.When.utc);

  Target deep;
  // A chain five short of kMaxDepth must still read, so the limit matches the failure row built
  // with kMaxDepth + 5.
  err = rs::Decode(Chain(rs::kMaxDepth - 5), deep);
  ASSERT_FALSE(err) << err->text;
  int depth = 0;
  // Counts the Next links to check that the whole chain was built.
  for (const Target* p = &deep; p->Next; p = p->Next.get()) ++depth;
  EXPECT_EQ(depth, rs::kMaxDepth - 5);
}

// A record that is big in memory and can take one byte in a stream.
struct Heavy {
  // About 2000 bytes in memory, but not described, so a Heavy with an empty Name is the single
  // byte 00 on the wire.
  std::array<std::int64_t, 250> Pad{};
  std::string Name;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<Heavy>) {
  // Only Name is described, so Pad never travels.
  static const auto t = rs::Record<Heavy>("Heavy", rs::Field("Name", &Heavy::Name));
  return t;
}
// A list field of each container kind, so the limit tests can check that each one refuses huge
// counts.
struct Holder {
  std::vector<Heavy> Items;
  std::deque<Heavy> Queue;
  std::vector<std::shared_ptr<Heavy>> Refs;
  std::vector<std::vector<std::int64_t>> Lists;
  std::vector<std::array<std::int64_t, 4>> Quads;
};
inline const rs::RecordType& DescribeRecord(rs::Tag<Holder>) {
  static const auto t = rs::Record<Holder>("Holder", rs::Field("Items", &Holder::Items),
                                           rs::Field("Queue", &Holder::Queue), rs::Field("Refs", &Holder::Refs),
                                           rs::Field("Lists", &Holder::Lists), rs::Field("Quads", &Holder::Quads));
  return t;
}

// Holder's streams: one list field (by its step) with count elements of the
// given bytes each.
Bytes HolderDefs() {
  // Items, Queue and Refs all use type 66, a list of record 67 with only a Name. Lists is a list
  // of integer lists, and Quads a list of four-integer arrays.
  return Cat({RecordDef(65, {{"Items", 66}, {"Queue", 66}, {"Refs", 66}, {"Lists", 68}, {"Quads", 70}}),
              ListDef(66, 67), RecordDef(67, {{"Name", 6}}), ListDef(68, 69), ListDef(69, 2), ListDef(70, 71),
              ArrayDef(71, 2, 4)});
}
// step picks the field: 1 Items, 2 Queue, 3 Refs, 4 Lists, 5 Quads. The payload is that step, the
// count, count copies of element and a closing 00.
Bytes HolderStream(int step, std::uint64_t count, const Bytes& element) {
  Bytes payload = Cat({B({step}), U(count)});
  const std::size_t start = payload.size();
  // The size is known in advance, so the payload is resized once and filled in place.
  payload.resize(start + count * element.size() + 1);
  // memset fills one-byte elements, which the million-count rows use.
  if (element.size() == 1) {
    std::memset(payload.data() + start, element[0], count);
  } else {
    for (std::uint64_t i = 0; i < count; ++i) std::memcpy(payload.data() + start + i * element.size(), element.data(), element.size());
  }
  // The closing 00 ends the Holder record.
  payload.back() = 0x00;
  Bytes out = HolderDefs();
  const Bytes id = I(65);
  // The message head, its length and id 65, is built separately and inserted, rather than passing
  // the large payload through Cat.
  const Bytes head = Cat({U(id.size() + payload.size()), id});
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// The counts promise huge in-memory sizes while the stream stays small, so the decoder must refuse
// them rather than allocate up front.
TEST(RecordStreamLimits, HugeElementCountsFailWithinASmallMemoryBudget) {
  struct Row {
    const char* what;
    int step;
    std::uint64_t count;
    Bytes element;
    const char* error;
  };
  // A million Heavy records would take about 2 GB in memory but only a million bytes in the
  // stream, each an empty record.
  const Row rows[] = {
      {"a million records of one byte each", 1, 1000000, B({0x00}), "a value too large to read"},
      {"a million records in a deque", 2, 1000000, B({0x00}), "a value too large to read"},
      {"a million references to records", 3, 1000000, B({0x00}), "a value too large to read"},
      {"four million empty lists", 4, 4000000, B({0x00}), "a value too large to read"},
      // An array of four takes five bytes at least: the count alone is too high.
      {"arrays counted past what the bytes hold", 5, 300000, B({0x00}), "count runs past the message"},
  };
  // SCOPED_TRACE labels any failure inside this loop with the row's description.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Bytes stream = HolderStream(r.step, r.count, r.element);
    // Within the budget, from memory and from a file alike: a few times the
    // stream itself, nowhere near what the counts would take.
    const std::size_t allowed = 2 * stream.size() + (std::size_t{4} << 20);
    // Measures one decode: the peak is reset to the current live bytes, and afterwards only the
    // growth above that base is compared with the budget.
    auto expectRefused = [&](auto decode) {
      const std::size_t base = liveBytes.load();
      // A plain store: other allocations raise it again through CountedNew.
      peakBytes = base;
      Holder h;
      MaybeError err = decode(h);
      ASSERT_TRUE(err.has_value());
      EXPECT_EQ(err->text, std::string("record stream: ") + r.error);
      // allowed is twice the stream plus 4 MiB, far below what the counts would take.
      EXPECT_LT(peakBytes.load() - base, allowed);
    };
    // The stream is built before the measurement, so its own bytes are in base and not counted as
    // growth.
    expectRefused([&](Holder& h) { return rs::Decode(stream, h); });
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(stream.data(), 1, stream.size(), f);
    std::rewind(f);
    // The file reader must refuse within the same budget.
    expectRefused([&](Holder& h) { return rs::DecodeFile(f, h); });
    std::fclose(f);
  }
}

// Counts within what the bytes can hold must still read, so the limits above do not block normal
// lists.
TEST(RecordStreamLimits, ListsOfAPlausibleSizeStillRead) {
  const struct {
    int step;
    std::uint64_t count;
    Bytes element;
  } rows[] = {
      {1, 10000, Cat({B({0x01, 0x03}), Str("abc"), B({0x00})})},
      {3, 10000, B({0x00})},
      {4, 100000, B({0x01, 0x02})},
      {5, 100000, B({0x04, 0x02, 0x04, 0x06, 0x08})},
  };
  // Each element is a real encoding: a record named "abc", an empty referenced record, a
  // one-integer list, or an array holding 1, 2, 3 and 4.
  for (const auto& r : rows) {
    Holder h;
    MaybeError err = rs::Decode(HolderStream(r.step, r.count, r.element), h);
    ASSERT_FALSE(err) << err->text;
    // Sizes are listed in field order, so they can be indexed by step minus one.
    const std::size_t sizes[] = {h.Items.size(), h.Queue.size(), h.Refs.size(), h.Lists.size(), h.Quads.size()};
    EXPECT_EQ(sizes[r.step - 1], r.count);
  }
}

TEST(RecordStreamLimits, AMessageLongerThanAnyOfTheGamesFails) {
  // A kMaxMessageBytes count of one-byte elements makes the message longer than kMaxMessageBytes.
  Bytes big = HolderStream(4, rs::kMaxMessageBytes, B({0x00}));
  Holder h;
  MaybeError err = rs::Decode(big, h);
  ASSERT_TRUE(err.has_value());
  // Only checks that the text contains the phrase, so other wording around it may change.
  EXPECT_NE(err->text.find("a message too large"), std::string::npos) << err->text;
  // A file that only claims such a length fails before it is read.
  Bytes claim = Cat({HolderDefs(), B({0xFC, 0x10, 0x00, 0x00, 0x00})});  // 256 MiB
  // The claim is FC followed by four bytes, a length of 0x10000000, which is 256 MiB, with no body
  // behind it.
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fwrite(claim.data(), 1, claim.size(), f);
  std::rewind(f);
  // The claimed length alone must fail, before any attempt to read or allocate the body.
  err = rs::DecodeFile(f, h);
  std::fclose(f);
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->text.find("a message too large"), std::string::npos) << err->text;
}

// Every strict prefix of a valid stream must be an error, and a stream with any one byte altered
// must not crash.
TEST(RecordStreamFailures, EveryCutOfAValidStreamFails) {
  Bytes out;
  ASSERT_FALSE(rs::Encode(FullValue(), out));
  // n runs from zero to one short of the full length, so every cut removes at least the final
  // byte.
  for (std::size_t n = 0; n < out.size(); ++n) {
    Bytes cut(out.begin(), out.begin() + static_cast<long>(n));
    // shrink_to_fit leaves no spare capacity, so a read past the cut goes outside the allocation.
    cut.shrink_to_fit();
    Everything e;
    // A cut inside the value message, or one that leaves no value message at all, must be
    // reported, not read as a value.
    EXPECT_TRUE(rs::Decode(cut, e).has_value()) << "cut at " << n;
  }
  // A flipped byte anywhere gives an error or a value, never a crash.
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Each byte is flipped in turn. The result may decode or fail, and only a crash or a sanitizer
    // report counts as a failure.
    Bytes bad = out;
    bad[i] ^= 0x5A;
    Everything e;
    (void)rs::Decode(bad, e);
  }
}

}  // namespace
}  // namespace vs
