/*
 * Reads a whole record file into memory once its kind and size are accepted, and replaces one by
 * writing a partial file and renaming it. Faults of the file system come back as text for the
 * caller to show, not as exceptions, since the file system calls here take an error_code.
 */
#include "app/record_file.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace busdrive {

std::variant<std::string, std::string> ReadRecordFile(const std::filesystem::path& file,
                                                      std::uintmax_t largest,
                                                      std::string_view what) {
  using Result = std::variant<std::string, std::string>;
  const auto named = [&file](const std::string& fault) {
    // Both alternatives are strings, so only the index tells them apart: 0 holds the bytes, 1 the
    // fault. Callers must test index(), and results must be built by index.
    return Result(std::in_place_index<1>, file.string() + ": " + fault);
  };
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) return named("no such file");
  if (!std::filesystem::is_regular_file(status)) return named("not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return named("cannot read it: " + error.message());
  // Checked before the buffer is made, so an oversized file costs no memory.
  if (size > largest) {
    return named(
        fmt::format("{} bytes, more than {} may hold ({} bytes); not read", size, what, largest));
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // A file that shrank after its size was taken ends the read early and is refused.
  if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
    return named(fmt::format("cannot read it: {}", std::strerror(errno)));
  }
  return Result(std::in_place_index<0>, std::move(bytes));
}

std::optional<std::string> ReplaceRecordFile(const std::filesystem::path& file,
                                             const std::string& bytes, std::string_view what) {
  // "a.ghost" is written as "a.ghost.partial" in the same folder, so the rename does not have to
  // cross file systems.
  std::filesystem::path partial = file;
  partial += ".partial";
  std::error_code error;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a failure at that point still shows in the test
    // below, before the old file is replaced.
    out.close();
    if (!out) {
      // Copied before the removal, which may change errno.
      const std::string reason = std::strerror(errno);
      std::filesystem::remove(partial, error);
      return fmt::format("cannot write {} {}: {}", what, file.string(), reason);
    }
  }
  std::filesystem::rename(partial, file, error);
  if (error) {
    // The removal below reuses `error`, so the message is taken first.
    const std::string reason = error.message();
    std::filesystem::remove(partial, error);
    return fmt::format("cannot write {} {}: {}", what, file.string(), reason);
  }
  return std::nullopt;
}

}  // namespace busdrive
