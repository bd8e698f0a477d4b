// libFuzzer target for the record stream reader: any input gives an error or
// a value, never a crash, an over-read or undefined behaviour; a value that
// was read writes and reads back to the same bytes; reading from memory and
// from a file agree.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "fuzz_types.h"

namespace {

template <class T>
void Check(std::span<const std::uint8_t> in) {
  T v;
  vs::MaybeError err = vs::rs::Decode(in, v);

  if (std::FILE* f = in.empty() ? nullptr : fmemopen(const_cast<std::uint8_t*>(in.data()), in.size(), "rb")) {
    T fromFile;
    vs::MaybeError fileErr = vs::rs::DecodeFile(f, fromFile);
    std::fclose(f);
    if (err.has_value() != fileErr.has_value()) {
      std::fprintf(stderr, "memory and file readers disagree: %s / %s\n", err ? err->text.c_str() : "ok",
                   fileErr ? fileErr->text.c_str() : "ok");
      std::abort();
    }
  }
  if (err) return;

  std::vector<std::uint8_t> a, b;
  if (vs::rs::Encode(v, a)) return;  // a read value may be unwritable (a date's zone offset out of range)
  T back;
  if (auto again = vs::rs::Decode(a, back)) {
    std::fprintf(stderr, "written value does not read back: %s\n", again->text.c_str());
    std::abort();
  }
  if (vs::rs::Encode(back, b) || a != b) {
    std::fprintf(stderr, "value changed through a write and a read\n");
    std::abort();
  }
}

void Touch(const fuzz::All& a) {
  // The date's own arithmetic must hold for any decoded value too.
  for (const fuzz::All* p = &a; p; p = p->Next.get()) {
    volatile auto year = p->When.Wall().year;
    volatile auto seconds = p->When.Unix();
    (void)year;
    (void)seconds;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> in(data, size);
  Check<vs::GlobalConfig>(in);
  Check<fuzz::All>(in);
  fuzz::All a;
  if (!vs::rs::Decode(in, a)) Touch(a);
  return 0;
}
