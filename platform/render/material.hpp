#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace engine {

class Texture2D;
class RenderTexture;

/// What a material's texture property holds: nothing, a picture, or a
/// texture that a camera renders into.
using TextureBinding =
    std::variant<std::monostate, std::shared_ptr<Texture2D>, std::shared_ptr<RenderTexture>>;

/// Surface properties that renderers share through std::shared_ptr: changing
/// a shared material changes every renderer that uses it (see
/// MeshRenderer::material() for an own copy). Properties are named as a
/// shader's would be; "_Color" (white) and "_MainTex" (empty) always exist.
/// The shader's name tells the front end how to draw it: kStandardShader
/// (lit colour and main texture) unless a scenery effect set another.
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";
  /// Light a surface gives off itself, drawn unshaded (absent: black, none).
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kStandardShader = "Standard";

  explicit Material(std::string name = "Material");

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  /// The main colour, "_Color".
  [[nodiscard]] Color color() const { return GetColor(kColor); }
  void SetColor(const Color& color) { SetColor(kColor, color); }
  /// The main texture, "_MainTex".
  [[nodiscard]] TextureBinding mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(TextureBinding texture) { SetTexture(kMainTexture, std::move(texture)); }

  /// True when the material has a colour, texture or number property of that name.
  [[nodiscard]] bool HasProperty(std::string_view property) const;
  /// Sets (and declares, when new) a colour property.
  void SetColor(std::string_view property, const Color& color);
  /// The colour property, or opaque black when it does not exist.
  [[nodiscard]] Color GetColor(std::string_view property) const;
  /// Sets (and declares, when new) a texture property.
  void SetTexture(std::string_view property, TextureBinding texture);
  /// The texture property, or nothing when it does not exist.
  [[nodiscard]] TextureBinding GetTexture(std::string_view property) const;
  /// Sets (and declares, when new) a number property.
  void SetFloat(std::string_view property, float value);
  /// The number property, or 0 when it does not exist.
  [[nodiscard]] float GetFloat(std::string_view property) const;
  /// Where a texture property starts on the surface, in texture widths;
  /// (0, 0) until set. The front end wraps it.
  void SetTextureOffset(std::string_view property, Vector2 offset);
  [[nodiscard]] Vector2 GetTextureOffset(std::string_view property) const;
  [[nodiscard]] Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

 private:
  std::string name_;
  std::string shader_{kStandardShader};
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector2, std::less<>> offsets_;
  std::map<std::string, TextureBinding, std::less<>> textures_;
};

}  // namespace engine
