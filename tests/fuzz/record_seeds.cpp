// Writes the fuzz target's seed corpus: one file per value, each written by
// the encoder as the game writes its files.
#include <cstdio>
#include <string>

#include "fuzz_types.h"

namespace {

int failures = 0;

template <class T>
void Seed(const std::string& dir, const char* name, const T& value) {
  vs::rs::ResetTypeIdsForTesting();  // each file as the first write of a process
  std::vector<std::uint8_t> bytes;
  if (auto err = vs::rs::Encode(value, bytes)) {
    std::fprintf(stderr, "%s: %s\n", name, err->text.c_str());
    ++failures;
    return;
  }
  std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  vs::GlobalConfig c = fuzz::DefaultSettings();
  Seed(dir, "settings-defaults", c);
  c.VolSe = 0;
  c.Transparency = 50;
  c.Pad.KeyMap[3] = 104;
  Seed(dir, "settings-custom", c);
  Seed(dir, "settings-zero", vs::GlobalConfig{});
  Seed(dir, "all-full", fuzz::FullAll(2));
  Seed(dir, "all-zero", fuzz::All{});
  fuzz::OtherAll other;
  other.Int = 3;
  other.Unknown = {{1.5, -0.0}};
  other.Deep = {{{1, "d", 2}}, {}};
  other.Stamps[0] = vs::rs::Time::FromUnix(86400, 1, 60 * 60 + 1);
  other.Text = "ほか";
  Seed(dir, "all-other-writer", other);
  Seed(dir, "all-mismatch", fuzz::OtherAllMismatch{"x"});
  return failures == 0 ? 0 : 1;
}
