/*
 * Keeps a material's properties in separate maps by kind, so one name can hold a colour and a
 * texture at once. Setters overwrite or add an entry; getters return a copy, or a fallback for an
 * unknown name, and never add one.
 */
#include "platform/render/material.hpp"

namespace engine {

Material::Material(std::string name) : name_(std::move(name)) {
  // Entered up front so that HasProperty finds both main properties before anything sets them.
  colors_.emplace(kColor, Color::white());
  textures_.emplace(kMainTexture, TextureBinding{});
}

bool Material::HasProperty(std::string_view property) const {
  // Offsets are not consulted: setting only an offset does not declare the property.
  return colors_.contains(property) || textures_.contains(property) || floats_.contains(property);
}

void Material::SetColor(std::string_view property, const Color& color) {
  // Looked up first because emplace leaves an existing entry unchanged. It also spares building a
  // string key for an update.
  if (auto found = colors_.find(property); found != colors_.end()) {
    found->second = color;
  } else {
    colors_.emplace(property, color);
  }
}

Color Material::GetColor(std::string_view property) const {
  auto found = colors_.find(property);
  return found == colors_.end() ? Color::black() : found->second;
}

void Material::SetTexture(std::string_view property, TextureBinding texture) {
  if (auto found = textures_.find(property); found != textures_.end()) {
    found->second = std::move(texture);
  } else {
    textures_.emplace(property, std::move(texture));
  }
}

TextureBinding Material::GetTexture(std::string_view property) const {
  auto found = textures_.find(property);
  return found == textures_.end() ? TextureBinding{} : found->second;
}

void Material::SetFloat(std::string_view property, float value) {
  if (auto found = floats_.find(property); found != floats_.end()) {
    found->second = value;
  } else {
    floats_.emplace(property, value);
  }
}

float Material::GetFloat(std::string_view property) const {
  auto found = floats_.find(property);
  return found == floats_.end() ? 0.0f : found->second;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  if (auto found = offsets_.find(property); found != offsets_.end()) {
    found->second = offset;
  } else {
    offsets_.emplace(property, offset);
  }
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  auto found = offsets_.find(property);
  // An unset offset reads as (0, 0), which means no shift.
  return found == offsets_.end() ? Vector2{0.0f} : found->second;
}

}  // namespace engine
