#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/render/texture2d.hpp"

namespace engine {

/// The engine's loader for local files named by a "file://" address (the
/// player's pictures). A routine waits for it with `co_await WaitFor(request)`.
/// The file is read when the request is made, so it is done at once; dropping
/// the last shared_ptr releases it.
class FileRequest : public AsyncOperation {
 public:
  /// Largest file the loader reads.
  static constexpr std::uintmax_t kMaxBytes = 64u * 1024u * 1024u;

  /// Reads the file at `url`: "file://" followed by the path, taken as written
  /// (no percent-decoding). Other addresses, missing or oversized files end the
  /// request with an error (logged).
  [[nodiscard]] static std::shared_ptr<FileRequest> Get(std::string url);

  [[nodiscard]] float progress() const override { return 1.0f; }
  [[nodiscard]] bool isDone() const override { return true; }

  [[nodiscard]] const std::string& url() const { return url_; }
  /// Why the request failed, or nothing when the file was read.
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  /// The file's bytes; empty after an error.
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  /// The file decoded as a picture (a new texture each call, named after the
  /// file), or nullptr (logged) after an error or when it is not a picture.
  [[nodiscard]] std::shared_ptr<Texture2D> texture() const;

 private:
  explicit FileRequest(std::string url) : url_(std::move(url)) {}
  void Fail(std::string reason);

  std::string url_;
  std::optional<std::string> error_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
