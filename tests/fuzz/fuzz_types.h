/*
 * Declares the records that the fuzz target reads into and builds fully filled values of them.
 * Each struct has a DescribeRecord overload, chosen by its Tag, that returns a function-local
 * static RecordType giving the record's name and each field's name and member pointer. The static
 * is built on the first call and shared after that. OtherAll and OtherAllMismatch describe
 * themselves under the name "All", so a stream written from either is read as an All. Such a
 * stream brings fields that All lacks, or a "Mid" that holds a string where All holds an int32.
 * DefaultSettings and FullAll return values with their fields set, and FullAll nests further
 * records through Next.
 */
#pragma once
// The destination records the fuzz target decodes into, and the seed values
// the encoder writes for it.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/config.h"
#include "shell/recordstream.h"

namespace fuzz {

using vs::rs::Field;
using vs::rs::Record;
using vs::rs::RecordType;
using vs::rs::Tag;

// The two enums have different underlying types, std::int64_t and std::uint8_t.
enum class Weapon : std::int64_t { Sword, Spear, Bow };
enum class Small : std::uint8_t { A, B };

struct Leaf {
  std::int64_t A = 0;
  std::string S;
  double F = 0;
};
inline const RecordType& DescribeRecord(Tag<Leaf>) {
  static const auto t = Record<Leaf>("Leaf", Field("A", &Leaf::A), Field("S", &Leaf::S), Field("F", &Leaf::F));
  return t;
}

// Every kind a field can be, and a reference to its own type.
struct All {
  bool Flag = false;
  std::int64_t Int = 0;
  std::int8_t Tiny = 0;
  std::int32_t Mid = 0;
  std::uint16_t Short = 0;
  std::uint64_t Big = 0;
  float Single = 0;
  double Double = 0;
  std::string Text;
  std::vector<std::uint8_t> Raw;
  Leaf Nested;
  std::shared_ptr<Leaf> Shared;
  std::unique_ptr<Leaf> Unique;
  std::optional<Leaf> Maybe;
  std::array<std::int64_t, 3> Ints{};
  std::array<Leaf, 2> Leaves{};
  std::vector<Leaf> List;
  std::vector<std::vector<std::string>> Nested2;
  std::deque<Leaf> Queue;
  std::vector<std::shared_ptr<Leaf>> Refs;
  std::vector<Weapon> Weapons;
  Small Tag = Small::A;
  vs::rs::Time When;
  std::vector<vs::rs::Time> Times;
  // A null Next ends the chain.
  std::shared_ptr<All> Next;
};
inline const RecordType& DescribeRecord(Tag<All>) {
  static const auto t = Record<All>(
      "All", Field("Flag", &All::Flag), Field("Int", &All::Int), Field("Tiny", &All::Tiny), Field("Mid", &All::Mid),
      Field("Short", &All::Short), Field("Big", &All::Big), Field("Single", &All::Single),
      Field("Double", &All::Double), Field("Text", &All::Text), Field("Raw", &All::Raw),
      Field("Nested", &All::Nested), Field("Shared", &All::Shared), Field("Unique", &All::Unique),
      Field("Maybe", &All::Maybe), Field("Ints", &All::Ints), Field("Leaves", &All::Leaves),
      Field("List", &All::List), Field("Nested2", &All::Nested2), Field("Queue", &All::Queue),
      Field("Refs", &All::Refs), Field("Weapons", &All::Weapons), Field("Tag", &All::Tag),
      Field("When", &All::When), Field("Times", &All::Times), Field("Next", &All::Next));
  return t;
}

// A stream of "All" as another writer might have left it: fields the reader
// lacks, to be skipped; and one with a known name but of another type.
struct OtherAll {
  std::int64_t Int = 0;
  std::vector<std::array<double, 2>> Unknown;
  std::deque<std::vector<Leaf>> Deep;
  std::array<vs::rs::Time, 2> Stamps{};
  std::string Text;
};
inline const RecordType& DescribeRecord(Tag<OtherAll>) {
  static const auto t =
      Record<OtherAll>("All", Field("Int", &OtherAll::Int), Field("Unknown", &OtherAll::Unknown),
                       Field("Deep", &OtherAll::Deep), Field("Stamps", &OtherAll::Stamps),
                       Field("Text", &OtherAll::Text));
  return t;
}
struct OtherAllMismatch {
  std::string Mid;
};
inline const RecordType& DescribeRecord(Tag<OtherAllMismatch>) {
  static const auto t = Record<OtherAllMismatch>("All", Field("Mid", &OtherAllMismatch::Mid));
  return t;
}

inline vs::GlobalConfig DefaultSettings() {
  vs::GlobalConfig c;
  c.VolBgm = 100;
  c.VolSe = 100;
  // Both maps hold ten entries.
  c.Pad.KeyMap = {25, 23, 2, 100, 0, 18, 31, 30, 28, 29};
  c.Pad.PadMap = {0, 1, 2, 3, 4, 5, 12, 15, 13, 14};
  c.Transparency = 80;
  return c;
}

inline All FullAll(int depth) {
  All a;
  a.Flag = true;
  a.Int = -1234567890123;
  a.Tiny = -7;
  a.Mid = 123456;
  // 65535 is the largest value a uint16_t can hold.
  a.Short = 65535;
  // All bits are set, which is the largest uint64_t, 18446744073709551615.
  a.Big = ~std::uint64_t{0};
  a.Single = 1.5f;
  a.Double = -2.25;
  a.Text = "ヴェノスピア";
  a.Raw = {0, 1, 254, 255};
  a.Nested = {1, "n", 0.5};
  a.Shared = std::make_shared<Leaf>(Leaf{2, "s", 0});
  a.Unique = std::make_unique<Leaf>(Leaf{3, "", -1});
  // The optional is engaged, but its Leaf keeps every field at its default.
  a.Maybe = Leaf{};
  a.Ints = {0, -1, 1};
  // Only Leaves[1] gets a value; Leaves[0] stays default-constructed.
  a.Leaves[1].S = "葉";
  a.List = {{1, "a", 1}, {}};
  a.Nested2 = {{"x", ""}, {}};
  a.Queue = {{4, "q", 4}};
  a.Refs = {std::make_shared<Leaf>(Leaf{5, "r", 5})};
  a.Weapons = {Weapon::Bow, Weapon::Sword};
  a.Tag = Small::B;
  // The last argument is 9 * 3600 = 32400.
  a.When = vs::rs::Time::FromUnix(1700000000, 5, 9 * 3600);
  // The last argument comes to -(10800 + 1800 + 7) = -12607, which is not a whole number of
  // minutes.
  a.Times = {vs::rs::Time::UTCFromUnix(0, 0), vs::rs::Time::FromUnix(-1, 999999999, -(3 * 3600 + 30 * 60 + 7))};
  // Each level links one more record, so FullAll(2) gives three records: depth 2, then 1, then 0,
  // which has no Next.
  if (depth > 0) a.Next = std::make_shared<All>(FullAll(depth - 1));
  return a;
}

}  // namespace fuzz
