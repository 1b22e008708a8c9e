#pragma once

#include <string>
#include <utility>

namespace engine {

/// A texture that cameras draw into. Shared between its users (cameras,
/// materials) through std::shared_ptr; the pixels exist only while created:
/// Create() makes them, Release() frees them, and a camera rendering into a
/// released texture creates it again.
class RenderTexture {
 public:
  /// Width and height in pixels (at least 1); depth is the depth buffer's
  /// bits, one of 0, 16, 24 or 32. Bad values are logged and replaced.
  RenderTexture(int width, int height, int depth);

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] int depth() const { return depth_; }
  /// Asks for a power-of-two texture (mipmaps) from the front end.
  [[nodiscard]] bool isPowerOfTwo() const { return isPowerOfTwo_; }
  void SetIsPowerOfTwo(bool powerOfTwo) { isPowerOfTwo_ = powerOfTwo; }

  /// Makes the pixels; true once they exist.
  bool Create();
  /// Frees the pixels; the texture keeps its size and can be created again.
  void Release();
  [[nodiscard]] bool IsCreated() const { return created_; }

 private:
  std::string name_;
  int width_;
  int height_;
  int depth_;
  bool isPowerOfTwo_ = false;
  bool created_ = false;
};

}  // namespace engine
