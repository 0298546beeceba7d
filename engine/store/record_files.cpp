/*
 * Reads, replaces and sets aside whole files by name, in a disk folder or in a map. Both kinds put
 * the name through AllowedName first, and Refused logs a name that fails. A disk write has a fixed
 * order: temporary file, flush, rename over the target, flush of the folder.
 */
#include "engine/store/record_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

// Walks the name part by part: "ghosts/a.ghost" yields "ghosts", then "a.ghost", and start then
// lies past the end, which stops the loop. "a//b" fails on its empty middle part.
bool RecordFiles::AllowedName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return true;
}

namespace {

bool Refused(std::string_view name) {
  Log::Error("record files: the name \"" + std::string(name) + "\" is not allowed");
  return false;
}

// Writes all of `bytes` to `fd`, then asks for them on disk.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  // One write may take fewer bytes than asked: if 60 of 100 go out, p moves on by 60 and 40 are
  // left for the next turn.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal interrupted the call before it wrote anything, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The flush must succeed before the caller renames, or a crash could leave the final name on
  // incomplete contents.
  return ::fsync(fd) == 0;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // The new file is already in place by now, so a folder that cannot be opened does not turn the
  // write into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> DiskRecordFiles::Read(std::string_view name) const {
  if (!AllowedName(name)) {
    Refused(name);
    return std::nullopt;
  }
  std::ifstream in(folder_ / std::string(name), std::ios::binary);
  // An absent file is an ordinary answer and is not logged, unlike a refused name.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

bool DiskRecordFiles::Write(std::string_view name, std::string_view bytes) {
  if (!AllowedName(name)) return Refused(name);
  const fs::path target = folder_ / std::string(name);
  std::error_code ec;
  // The error code is not tested here: if the folder is still absent, the open below fails and
  // logs the reason.
  fs::create_directories(target.parent_path(), ec);
  const fs::path tmp = target.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("record files: cannot write \"" + target.string() + "\": " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  // Saved at once because close may change errno before the log line uses it.
  const int err = errno;
  ::close(fd);
  if (!written) {
    fs::remove(tmp, ec);
    Log::Error("record files: cannot write \"" + target.string() + "\": " + std::strerror(err));
    return false;
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    Log::Error("record files: cannot replace \"" + target.string() + "\": " + ec.message());
    return false;
  }
  // The rename itself is only durable once the folder is.
  SyncFolder(target.parent_path());
  return true;
}

bool DiskRecordFiles::MoveAside(std::string_view name) {
  if (!AllowedName(name)) return Refused(name);
  const fs::path from = folder_ / std::string(name);
  std::error_code ec;
  if (!fs::exists(from, ec)) return false;
  // The rename replaces an earlier ".corrupt" file of the same name, so the latest damaged copy is
  // the one kept.
  fs::rename(from, from.string() + ".corrupt", ec);
  return !ec;
}

std::optional<std::string> MemoryRecordFiles::Read(std::string_view name) const {
  if (!AllowedName(name)) {
    Refused(name);
    return std::nullopt;
  }
  auto it = files_.find(name);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

bool MemoryRecordFiles::Write(std::string_view name, std::string_view bytes) {
  if (!AllowedName(name)) return Refused(name);
  files_.insert_or_assign(std::string(name), std::string(bytes));
  return true;
}

bool MemoryRecordFiles::MoveAside(std::string_view name) {
  if (!AllowedName(name)) return Refused(name);
  auto it = files_.find(name);
  if (it == files_.end()) return false;
  // Inserting into a std::map leaves its iterators valid, so the bytes can be moved out of the old
  // entry before it is erased.
  files_.insert_or_assign(std::string(name) + ".corrupt", std::move(it->second));
  files_.erase(std::string(name));
  return true;
}

}  // namespace engine
