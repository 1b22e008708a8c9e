/*
 * Puts pictures from the plate folder into the scene. ImageLoader gives a UI image the first file
 * that yields a picture, while PlateLoader gives up to two meshes the file at a chosen index. Both
 * work in a routine begun by Start, because a file request must finish before it can be decoded.
 */
#include "ui/picture_loaders.hpp"

#include <filesystem>

#include "platform/app/file_request.hpp"
#include "platform/app/files.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/image.hpp"
#include "ui/picture_folder.hpp"
#include "ui/profile_form.hpp"

namespace Korvane::UI {
namespace {

std::filesystem::path PlateFolder(const std::string& path) {
  return path.empty() ? PictureFolder::Default("plate") : std::filesystem::path(path);
}

// A target that is empty or has no mesh renderer is left as it is, so either plate may be absent.
void Texture(engine::GameObject* target, const std::shared_ptr<engine::Texture2D>& texture) {
  if (target == nullptr) return;
  if (auto* renderer = target->GetComponent<engine::MeshRenderer>()) {
    renderer->material()->SetMainTexture(texture);
  }
}

}  // namespace

void ImageLoader::Start() { StartCoroutine(StartCR()); }

engine::Routine ImageLoader::StartCR() {
  const std::filesystem::path folder = PlateFolder(path);
  PictureFolder::Ensure(folder);
  for (const std::string& file : PictureFolder::Listing(folder)) {
    auto request = PictureFolder::Request(file);
    co_await engine::WaitFor(request);
    auto picture = WholePicture(PictureFolder::Decode(*request));
    // A file that gives no picture is passed over and the next in name order is tried. The first
    // good one ends the search, even when there is no Plate to show it.
    if (!picture) continue;
    if (Plate) Plate->SetSprite(picture);
    break;
  }
}

void PlateLoader::Start() { StartCoroutine(StartCR()); }

engine::Routine PlateLoader::StartCR() {
  const std::filesystem::path folder = PlateFolder(path);
  // Unlike ImageLoader, this does not create a missing folder.
  if (!engine::Directory::Exists(folder)) co_return;
  const auto files = PictureFolder::Listing(folder);
  // FileIndex counts from zero in the sorted listing, so three files allow 0 to 2. Adding a file
  // whose name sorts earlier shifts which picture an index means.
  if (FileIndex < 0 || FileIndex >= static_cast<int>(files.size())) co_return;
  auto request = PictureFolder::Request(files[static_cast<std::size_t>(FileIndex)]);
  co_await engine::WaitFor(request);
  const auto texture = PictureFolder::Decode(*request);
  if (!texture) co_return;
  Texture(target1.get(), texture);
  Texture(target2.get(), texture);
}

}  // namespace Korvane::UI
