#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Korvane::UI {

/// Fills a screen image with the first picture of the plate folder when it
/// starts; an empty folder leaves the image as it is.
class ImageLoader : public engine::Component {
 public:
  engine::Ref<engine::Image> Plate;
  /// `pictures/plate` in the save folder unless set.
  std::string path;

  void Start() override;

 private:
  engine::Routine StartCR();
};

/// Gives two objects' materials the picture at `FileIndex` of the plate
/// folder as their main texture when it starts; nothing changes when the
/// folder has no such file or it is not a picture.
class PlateLoader : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target1;
  engine::Ref<engine::GameObject> target2;
  int FileIndex = 0;
  /// `pictures/plate` in the save folder unless set.
  std::string path;

  void Start() override;

 private:
  engine::Routine StartCR();
};

}  // namespace Korvane::UI
