#include "platform/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "harness/harness.h"

namespace platform {
namespace {

// Opens path on a thread of its own; should the open wait on a FIFO, a writer
// comes along after a few seconds so the test fails instead of hanging.
struct Opened {
  bool file = false;
  std::string error;
  std::string contents;
  bool waited = false;
};
Opened OpenWithin(const std::string& path) {
  auto result = std::async(std::launch::async, [path] {
    Opened o;
    std::FILE* f = OpenRegularFile(path, &o.error);
    o.file = f != nullptr;
    if (f) {
      char buf[64];
      std::size_t n = std::fread(buf, 1, sizeof buf, f);
      o.contents.assign(buf, n);
      std::fclose(f);
    }
    return o;
  });
  bool waited = false;
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    waited = true;
    int w = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (w >= 0) ::close(w);
  }
  Opened o = result.get();
  o.waited = waited;
  return o;
}

TEST(RegularFile, OnlyRegularFilesOpen) {
  vs::test::ScratchDir dir;
  std::ofstream("plain") << "settings";
  ASSERT_EQ(::mkfifo("fifo", 0666), 0);
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("plain", "link-to-plain");
  std::filesystem::create_symlink("fifo", "link-to-fifo");
  struct Case {
    const char* path;
    bool opens;
    const char* why;  // the end of the error text
  };
  const Case cases[] = {
      {"plain", true, ""},
      {"link-to-plain", true, ""},
      {"missing", false, "No such file or directory"},
      {"fifo", false, "not a regular file"},
      {"link-to-fifo", false, "not a regular file"},
      {"folder", false, "not a regular file"},
      {"/dev/null", false, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Opened o = OpenWithin(c.path);
    EXPECT_FALSE(o.waited) << "the open waited for a writer";
    EXPECT_EQ(o.file, c.opens);
    if (c.opens) {
      EXPECT_EQ(o.contents, "settings");
      EXPECT_TRUE(o.error.empty());
    } else {
      EXPECT_EQ(o.error, std::string("open ") + c.path + ": " + c.why);
    }
  }
}

TEST(RegularFile, ReadsAreBlockingAgain) {
  // The descriptor is opened non-blocking only to get past a FIFO; the file
  // handed out reads normally.
  vs::test::ScratchDir dir;
  std::ofstream("plain") << "x";
  std::FILE* f = OpenRegularFile("plain");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(::fcntl(::fileno(f), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(::fileno(f), F_GETFD) & FD_CLOEXEC, 0);
  std::fclose(f);
}

}  // namespace
}  // namespace platform
