#include "tools/ppm.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::vector<unsigned char> EncodePpm(const Picture& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
  std::vector<unsigned char> bytes(header.begin(), header.end());
  bytes.reserve(header.size() + std::size_t(picture.Width()) * picture.Height() * 3);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Colour colour = picture.Pixel(x, y);  // 0x00BBGGRR
      bytes.push_back(static_cast<unsigned char>(colour));
      bytes.push_back(static_cast<unsigned char>(colour >> 8));
      bytes.push_back(static_cast<unsigned char>(colour >> 16));
    }
  }
  return bytes;
}

namespace {

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

bool IsRegularFile(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

// Only a regular file is removed: a device or a pipe named as the path is not
// ours to delete. The path may be a link, so the file it leads to is removed.
void RemovePartialFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path written = std::filesystem::canonical(path, error);
  std::filesystem::remove(error ? std::filesystem::path(path) : written, error);
}

}  // namespace

std::optional<std::string> WritePpmFile(const Picture& picture, const std::string& path) {
  const std::vector<unsigned char> bytes = EncodePpm(picture);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return CannotWrite(path, errno);

  // The first failure is the one reported; the file is closed whatever happens.
  const bool regular = IsRegularFile(file);
  bool failed = false;
  int error = 0;
  const auto note = [&](bool stepFailed) {
    if (stepFailed && !failed) {
      failed = true;
      error = errno != 0 ? errno : EIO;
    }
  };
  errno = 0;
  note(std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size());
  note(std::fflush(file) != 0);
  note(std::fclose(file) != 0);
  if (!failed) return std::nullopt;

  if (regular) RemovePartialFile(path);
  return CannotWrite(path, error);
}
