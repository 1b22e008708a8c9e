#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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
class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";
  /// Light a surface gives off itself, drawn unshaded (absent: black, none).
  static constexpr std::string_view kEmissionColor = "_EmissionColor";

  explicit Material(std::string name = "Material");

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The main colour, "_Color".
  [[nodiscard]] Color color() const { return GetColor(kColor); }
  void SetColor(const Color& color) { SetColor(kColor, color); }
  /// The main texture, "_MainTex".
  [[nodiscard]] TextureBinding mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(TextureBinding texture) { SetTexture(kMainTexture, std::move(texture)); }

  /// True when the material has a colour or texture property of that name.
  [[nodiscard]] bool HasProperty(std::string_view property) const;
  /// Sets (and declares, when new) a colour property.
  void SetColor(std::string_view property, const Color& color);
  /// The colour property, or opaque black when it does not exist.
  [[nodiscard]] Color GetColor(std::string_view property) const;
  /// Sets (and declares, when new) a texture property.
  void SetTexture(std::string_view property, TextureBinding texture);
  /// The texture property, or nothing when it does not exist.
  [[nodiscard]] TextureBinding GetTexture(std::string_view property) const;

 private:
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, TextureBinding, std::less<>> textures_;
};

}  // namespace engine
