#include "tools/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

// 0 when every byte is written, else the reason.
int WriteAll(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes = bytes.subspan(std::size_t(written));
  }
  return 0;
}

// The program has one thread, so the umask may be read by setting it and back.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Where the bytes are to end up: the file itself, through any links.
struct Target {
  std::string path;
  bool inPlace = false;  // a device or a pipe, written to directly
  mode_t mode = 0;
};

Target TargetOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return {path, false, NewFileMode()};
  if (!S_ISREG(status.st_mode)) return {path, true, 0};
  std::error_code error;
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  return {error ? path : file.string(), false, mode_t(status.st_mode & 07777)};
}

struct Temporary {
  std::string path;
  int fd = -1;
};

// A new file in the folder of target, hidden and named after it, or the reason.
int CreateTemporaryBeside(const Target& target, Temporary& temporary) {
  const std::filesystem::path file(target.path);
  std::string name = file.filename().string();
  name.insert(0, 1, '.');
  name.append(".XXXXXX");
  temporary.path = (file.parent_path() / name).string();
  temporary.fd = mkostemp(temporary.path.data(), O_CLOEXEC);
  if (temporary.fd < 0) return errno;
  if (fchmod(temporary.fd, target.mode) != 0) {
    const int error = errno;
    close(temporary.fd);
    unlink(temporary.path.c_str());
    return error;
  }
  return 0;
}

int WriteInPlace(const std::string& path, std::span<const unsigned char> bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = WriteAll(fd, bytes);
  if (close(fd) != 0 && error == 0) return errno;
  return error;
}

// The first failure is the one reported; the temporary file never outlives it.
int WriteAndRename(const Temporary& temporary, const std::string& path,
                   std::span<const unsigned char> bytes) {
  int error = WriteAll(temporary.fd, bytes);
  if (close(temporary.fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.path.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.path.c_str());
  return error;
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path,
                                       std::span<const unsigned char> bytes) {
  const Target target = TargetOf(path);
  int error = 0;
  if (target.inPlace) {
    error = WriteInPlace(target.path, bytes);
  } else {
    Temporary temporary;
    error = CreateTemporaryBeside(target, temporary);
    if (error == 0) error = WriteAndRename(temporary, target.path, bytes);
  }
  if (error == 0) return std::nullopt;
  return CannotWrite(path, error);
}

std::optional<std::string> CheckReplaceable(const std::string& path) {
  const Target target = TargetOf(path);
  if (target.inPlace) {
    if (access(target.path.c_str(), W_OK) == 0) return std::nullopt;
    return CannotWrite(path, errno);
  }
  Temporary temporary;
  if (const int error = CreateTemporaryBeside(target, temporary); error != 0)
    return CannotWrite(path, error);
  close(temporary.fd);
  unlink(temporary.path.c_str());
  return std::nullopt;
}
