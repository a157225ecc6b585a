// The walk: a descriptor on the directory reached so far (never more than two open at once), the
// names and identities of the components below "/", and the components still to go, into which
// the target of each symbolic link met is spliced.
#include "path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <deque>
#include <vector>

namespace kzr::fm {
namespace {

constexpr int kMostLinks = 40;  // as the kernel allows in one lookup

struct Identity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint32_t mode = 0;
  bool mountRoot = false;
};

// The identity of the object open at `fd` (a link itself, not its target).
bool Identify(int fd, Identity* identity) {
  struct statx status;
  if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &status) != 0) return false;
  identity->device = makedev(status.stx_dev_major, status.stx_dev_minor);
  identity->inode = status.stx_ino;
  identity->mode = status.stx_mode;
  identity->mountRoot = (status.stx_attributes_mask & status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  return true;
}

// Appends the components of `path` ("" and "." left out) in order.
void SplitInto(const std::string& path, std::deque<std::string>* components, bool atFront) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start && path.compare(start, end - start, ".") != 0) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (atFront) {
    components->insert(components->begin(), parts.begin(), parts.end());
  } else {
    components->insert(components->end(), parts.begin(), parts.end());
  }
}

// The text of the symbolic link open at `fd`; empty when it cannot be read.
std::string LinkTarget(int fd) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlinkat(fd, "", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

class Walk {
 public:
  ~Walk() { Close(); }
  bool StartAtRoot();
  // Takes the next component; false when the walk cannot go on.
  bool Step(std::deque<std::string>* pending);
  void Describe(WalkedObject* object) const;
  bool AtDirectory() const { return S_ISDIR(identities_.back().mode); }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool Enter(int fd, const std::string& name, const Identity& identity);
  bool FollowLink(int fd, std::deque<std::string>* pending);
  bool VolumeRootAt(size_t depth) const;

  int fd_ = -1;
  std::vector<std::string> names_;   // below "/"
  std::vector<Identity> identities_;  // of "/" and of each name
  int links_ = 0;
};

bool Walk::StartAtRoot() {
  Close();
  names_.clear();
  identities_.clear();
  fd_ = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  Identity root;
  if (fd_ < 0 || !Identify(fd_, &root)) return false;
  identities_.push_back(root);
  return true;
}

bool Walk::Enter(int fd, const std::string& name, const Identity& identity) {
  Close();
  fd_ = fd;
  names_.push_back(name);
  identities_.push_back(identity);
  return true;
}

bool Walk::FollowLink(int fd, std::deque<std::string>* pending) {
  std::string target = LinkTarget(fd);
  close(fd);
  if (target.empty() || ++links_ > kMostLinks) return false;
  if (target[0] == '/' && !StartAtRoot()) return false;
  SplitInto(target, pending, true);
  return true;
}

bool Walk::Step(std::deque<std::string>* pending) {
  std::string name = std::move(pending->front());
  pending->pop_front();
  if (!AtDirectory()) return false;
  if (name == "..") {
    if (names_.empty()) return true;
    int parent = openat(fd_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    Close();
    fd_ = parent;
    names_.pop_back();
    identities_.pop_back();
    return true;
  }
  int child = openat(fd_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  Identity identity;
  if (child < 0) return false;
  if (!Identify(child, &identity)) {
    close(child);
    return false;
  }
  if (S_ISLNK(identity.mode)) return FollowLink(child, pending);
  return Enter(child, name, identity);
}

bool Walk::VolumeRootAt(size_t depth) const {
  if (depth == 0) return true;
  return identities_[depth].mountRoot || identities_[depth].device != identities_[depth - 1].device;
}

void Walk::Describe(WalkedObject* object) const {
  object->path = "/";
  object->volumePath = "/";
  for (size_t depth = 1; depth <= names_.size(); ++depth) {
    object->path = ChildPath(object->path, names_[depth - 1]);
    if (VolumeRootAt(depth)) object->volumePath = object->path;
  }
  object->device = identities_.back().device;
  object->inode = identities_.back().inode;
  object->directory = AtDirectory();
  object->volumeRoot = VolumeRootAt(names_.size());
}

}  // namespace

bool WalkPath(const std::string& path, WalkedObject* object) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  std::deque<std::string> pending;
  SplitInto(path, &pending, false);
  Walk walk;
  if (!walk.StartAtRoot()) return false;
  while (!pending.empty()) {
    if (!walk.Step(&pending)) return false;
  }
  if (path.back() == '/' && !walk.AtDirectory()) return false;
  walk.Describe(object);
  return true;
}

std::string ParentPath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string LastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChildPath(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

}  // namespace kzr::fm
