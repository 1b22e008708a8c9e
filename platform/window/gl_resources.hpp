#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/window/gl.hpp"

namespace engine::gl {

/// One OpenGL object name, deleted with `Delete` when the owner goes. Move-only;
/// zero means none. Only valid while the context that made it is alive.
template <void (*Delete)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint name) : name_(name) {}
  Handle(Handle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Reset(); }

  [[nodiscard]] GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset() {
    if (name_ != 0) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

namespace detail {
void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteRenderbuffer(GLuint name);
void DeleteProgram(GLuint name);
}  // namespace detail

using Buffer = Handle<detail::DeleteBuffer>;
using VertexArray = Handle<detail::DeleteVertexArray>;
using Texture = Handle<detail::DeleteTexture>;
using Framebuffer = Handle<detail::DeleteFramebuffer>;
using Renderbuffer = Handle<detail::DeleteRenderbuffer>;
using Program = Handle<detail::DeleteProgram>;

[[nodiscard]] Buffer MakeBuffer();
[[nodiscard]] VertexArray MakeVertexArray();
[[nodiscard]] Texture MakeTexture();
[[nodiscard]] Framebuffer MakeFramebuffer();
[[nodiscard]] Renderbuffer MakeRenderbuffer();

/// Compiles and links a program from GLSL sources; on a compile or link error
/// it writes the driver's message to `error` and returns an empty program.
[[nodiscard]] Program BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                                   std::string& error);

}  // namespace engine::gl
