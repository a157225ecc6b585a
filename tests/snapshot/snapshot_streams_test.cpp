// A snapshot may come from a stream: a pipe (a FIFO, as process substitution gives, `--snapshot
// <(ssh mac ioreg -l)`) or a terminal, read to its end with the limit of standard input; other
// files that are no stream (/dev/null, a folder) stay refused.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kzr::snapshot_test {
namespace {

// Writes `bytes` into the FIFO at `path` from a thread of its own, `times` over, then closes it;
// a reader that stops early ends the writing (SIGPIPE is ignored meanwhile).
class FifoWriter {
 public:
  FifoWriter(const std::string& path, std::string bytes, uint64_t times = 1) : path_(path), bytes_(std::move(bytes)) {
    oldPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    thread_ = std::thread([this, times] {
      const int fd = open(path_.c_str(), O_WRONLY);
      for (uint64_t time = 0; fd >= 0 && time < times; ++time) {
        if (!WriteAll(fd)) break;
      }
      if (fd >= 0) close(fd);
    });
  }
  ~FifoWriter() {
    thread_.join();
    std::signal(SIGPIPE, oldPipeHandler_);
  }

 private:
  bool WriteAll(int fd) const {
    for (size_t done = 0; done < bytes_.size();) {
      const ssize_t wrote = write(fd, bytes_.data() + done, bytes_.size() - done);
      if (wrote <= 0) return false;
      done += static_cast<size_t>(wrote);
    }
    return true;
  }

  std::string path_;
  std::string bytes_;
  std::thread thread_;
  void (*oldPipeHandler_)(int);
};

std::string TextOf(size_t entries) { return *snapshot::IoregTextBytes(snapshot::MakeSyntheticRegistry({entries, 3, 0, 0}), "IOService"); }

TEST_F(SnapshotTest, AFifoLoadsAsTheFileOfItsBytesLoads) {
  const std::string path = TempPath("pipe");
  std::optional<std::string> error;
  {
    FifoWriter writer(path, TextOf(60));
    error = snapshot::LoadSnapshots({{path, ""}});
  }
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(kzr::iokit::EntryCount(), 60u);
}

// A stream is read in blocks of 1 MiB: a dump after 2 MiB of a shell session's lines spans three.
TEST_F(SnapshotTest, AFifoOfSeveralBlocksLoadsWhole) {
  std::string session;
  for (int line = 0; session.size() < 2 * 1024 * 1024; ++line) session += "mac:~ user$ echo line " + std::to_string(line) + "\n";
  const std::string path = TempPath("pipe");
  std::optional<std::string> error;
  std::vector<std::string> warnings;
  {
    FifoWriter writer(path, session + TextOf(60) + "mac:~ user$ exit\n");
    error = snapshot::LoadSnapshots({{path, ""}}, &warnings);
  }
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(kzr::iokit::EntryCount(), 60u);
  const size_t sessionLines = static_cast<size_t>(std::count(session.begin(), session.end(), '\n'));
  EXPECT_EQ(warnings, std::vector<std::string>{path + ": line 1: " + std::to_string(sessionLines + 1) +
                                               " lines around the tree are left out (a prompt, a heading, mail or upload text?)"});
}

TEST_F(SnapshotTest, AFifoIsReadToItsEndWithTheLimitOfStandardInput) {
  const std::string path = TempPath("pipe");
  std::optional<std::string> error;
  {
    constexpr size_t kBlock = 1 << 20;
    FifoWriter writer(path, std::string(kBlock, ' '), snapshot::kMaxSnapshotFileBytes / kBlock + 1);
    error = snapshot::LoadSnapshots({{path, ""}});
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(path + ": the file has "), std::string::npos) << *error;
  EXPECT_NE(error->find(" bytes, more than the 134217728 that a snapshot may have (the stream, read so far)"), std::string::npos) << *error;
  EXPECT_EQ(kzr::iokit::EntryCount(), 1u);
}

TEST_F(SnapshotTest, AnEmptyFifoIsRefusedAsAnEmptyFileIs) {
  const std::string path = TempPath("pipe");
  std::optional<std::string> error;
  {
    FifoWriter writer(path, "");
    error = snapshot::LoadSnapshots({{path, ""}});
  }
  EXPECT_EQ(error, path + ": the stream is empty");
}

// A terminal ends its stream where the line starts with its end-of-file character (Control-D).
TEST_F(SnapshotTest, ATerminalLoadsWhatIsTypedUpToItsEnd) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  const int held = open(terminal.c_str(), O_RDWR | O_NOCTTY);  // keeps the terminal open while it is read
  ASSERT_GE(held, 0);
  const std::string typed = TextOf(8) + "\x04";
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const std::optional<std::string> error = snapshot::LoadSnapshots({{terminal, ""}});
  close(held);
  close(master);
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(kzr::iokit::EntryCount(), 8u);
}

TEST_F(SnapshotTest, DevNullIsNoStreamOfASnapshot) {
  EXPECT_EQ(snapshot::LoadSnapshots({{"/dev/null", ""}}), "/dev/null: neither a regular file nor a stream (a pipe or a terminal)");
}

}  // namespace
}  // namespace kzr::snapshot_test
