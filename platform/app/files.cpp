/*
 * Wraps file system calls so that their failures come back as false, nullopt or a shortened list
 * instead of exceptions. Both readers share one template and both writers one function, so text
 * and bytes get the same checks. Failed reads, writes, listings and folder creation are logged;
 * the two Exists queries just answer false.
 */
#include "platform/app/files.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

void LogFailure(std::string_view action, const fs::path& path, const std::string& reason) {
  Debug::LogError(fmt::format("{} \"{}\" failed: {}", action, path.string(), reason));
}

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  // The length test comes first, because stepping back from the end of a shorter name would leave
  // the string.
  return name.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// Bytes is a container of byte-sized elements that can insert a range at its end, here a string or
// a byte vector.
template <class Bytes>
std::optional<Bytes> ReadWhole(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    LogFailure("Reading", file, error ? error.message() : "not a file");
    return std::nullopt;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    LogFailure("Reading", file, std::strerror(errno));
    return std::nullopt;
  }
  Bytes bytes;
  char buffer[64 * 1024];
  // The last read normally fails for want of a full buffer, yet gcount still reports what arrived.
  // A file of 100000 bytes comes as 65536 and then 34464; without the gcount test that tail would
  // be lost. An empty file gives an empty result, not nullopt.
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
  }
  // Reaching the end sets the eof and fail bits but not bad, so this catches real read errors
  // only.
  if (stream.bad()) {
    LogFailure("Reading", file, "read error");
    return std::nullopt;
  }
  return bytes;
}

bool WriteWhole(const fs::path& file, const char* data, std::size_t size) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) {
    LogFailure("Writing", file, std::strerror(errno));
    return false;
  }
  stream.write(data, static_cast<std::streamsize>(size));
  // Closing flushes the buffer, so a full disk may first show here; the stream is therefore tested
  // after it.
  stream.close();
  if (!stream) {
    LogFailure("Writing", file, "write error");
    return false;
  }
  return true;
}

}  // namespace

bool Directory::Exists(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error);
}

std::optional<fs::path> Directory::CreateTemporary(std::string_view prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) {
    LogFailure("Finding the temporary folder", "", error.message());
    return std::nullopt;
  }
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so the pattern must be writable and afterwards
  // holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    LogFailure("Creating folder", pattern, std::strerror(errno));
    return std::nullopt;
  }
  return fs::path(pattern);
}

bool Directory::CreateDirectory(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // The error code decides, not the return value, which is also false when the folder already
  // existed.
  if (error) {
    LogFailure("Creating folder", folder, error.message());
    return false;
  }
  if (!fs::is_directory(folder, error)) {
    LogFailure("Creating folder", folder, "a file of that name is in the way");
    return false;
  }
  return true;
}

std::vector<std::string> Directory::GetFiles(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    LogFailure("Listing folder", folder, error.message());
    return files;
  }
  // Incrementing with an error code: the plain iterator throws when a listing breaks off.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    // Kept apart from the loop's own error code, so an entry whose type cannot be read is skipped
    // without ending the listing.
    std::error_code kind;
    if (entries->is_regular_file(kind)) {
      files.push_back((folder / entries->path().filename()).string());
    }
  }
  // Names gathered before the listing broke off are still returned.
  if (error) LogFailure("Listing folder", folder, error.message());
  // Sorts by byte value, so "Zoo.png" comes before "ant.png".
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Directory::GetFiles(const fs::path& folder, std::string_view extension) {
  std::vector<std::string> files = GetFiles(folder);
  // Compares the end of the name, not the path's extension, so a file named just ".png" matches
  // too.
  std::erase_if(files, [extension](const std::string& file) {
    return !EndsWithNoCase(fs::path(file).filename().string(), extension);
  });
  return files;
}

bool File::Exists(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

std::optional<std::vector<std::uint8_t>> File::ReadAllBytes(const fs::path& file) {
  return ReadWhole<std::vector<std::uint8_t>>(file);
}

std::optional<std::string> File::ReadAllText(const fs::path& file) {
  return ReadWhole<std::string>(file);
}

bool File::WriteAllBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  // Viewing the bytes through a char pointer is allowed, as char may alias other types.
  return WriteWhole(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool File::WriteAllText(const fs::path& file, std::string_view text) {
  return WriteWhole(file, text.data(), text.size());
}

}  // namespace engine
