/*
 * Loads a local file in full while the request is being made, and decodes it as a picture only
 * when asked. A check that fails records its reason through Fail and still hands back the request,
 * so callers look at error() rather than for a null pointer.
 */
#include "platform/app/file_request.hpp"

#include <fmt/format.h>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/app/files.hpp"
#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

std::shared_ptr<FileRequest> FileRequest::Get(std::string url) {
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<FileRequest> request(new FileRequest(std::move(url)));
  // Views the request's own copy, since the parameter has been moved from.
  const std::string_view address = request->url_;
  if (!address.starts_with(kFileScheme) || address.size() == kFileScheme.size()) {
    request->Fail("only file:// addresses of local files are loaded");
    return request;
  }
  const std::filesystem::path file(address.substr(kFileScheme.size()));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    request->Fail(error.message());
    return request;
  }
  // Tested before reading, so an oversized file is never brought into memory; exactly 67108864
  // bytes still passes.
  if (size > kMaxBytes) {
    request->Fail(
        fmt::format("the file has {} bytes, more than the {} the loader reads", size, kMaxBytes));
    return request;
  }
  if (auto bytes = File::ReadAllBytes(file)) {
    request->bytes_ = std::move(*bytes);
  } else {
    request->Fail("the file could not be read");
  }
  return request;
}

std::shared_ptr<Texture2D> FileRequest::texture() const {
  if (error_) {
    Debug::LogError(fmt::format("FileRequest \"{}\": no picture, {}", url_, *error_));
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>();
  texture->SetName(std::filesystem::path(url_.substr(kFileScheme.size())).filename().string());
  if (!texture->LoadImage(bytes_)) return nullptr;
  return texture;
}

void FileRequest::Fail(std::string reason) {
  Debug::LogError(fmt::format("FileRequest \"{}\" failed: {}", url_, reason));
  error_ = std::move(reason);
}

}  // namespace engine
