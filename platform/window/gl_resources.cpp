/*
 * Makes OpenGL objects one at a time, each returned in its own handle type, and builds shader
 * programs from source text. A program is built by compiling the vertex stage, then the fragment
 * stage, then linking; the first step that fails ends the build, leaving its log in the caller's
 * error string and returning an empty handle. All of it needs a current OpenGL context.
 */
#include "platform/window/gl_resources.hpp"

#include <vector>

namespace engine::gl {
namespace detail {

// OpenGL deletes most kinds by count and array, so the address of the one name serves as an array
// of one.
void DeleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void DeleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void DeleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void DeleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void DeleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }
void DeleteProgram(GLuint name) { glDeleteProgram(name); }

}  // namespace detail

namespace {

template <class Generate>
GLuint Generated(Generate generate) {
  GLuint name = 0;
  generate(1, &name);
  return name;
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing null and is 0 without a log; one zero byte then still
  // gives a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

/// A compiled shader, or 0 with the message in `error`.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const GLchar* text = source.data();
  // A string_view need not end in a null, so the length is passed explicitly.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  // The log belongs to the shader object and has to be read before the delete.
  error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

Buffer MakeBuffer() { return Buffer{Generated(glGenBuffers)}; }
VertexArray MakeVertexArray() { return VertexArray{Generated(glGenVertexArrays)}; }
Texture MakeTexture() { return Texture{Generated(glGenTextures)}; }
Framebuffer MakeFramebuffer() { return Framebuffer{Generated(glGenFramebuffers)}; }
Renderbuffer MakeRenderbuffer() { return Renderbuffer{Generated(glGenRenderbuffers)}; }

Program BuildProgram(std::string_view vertexSource, std::string_view fragmentSource,
                     std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return {};
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    // Not attached to a program yet, so nothing else would free it.
    glDeleteShader(vertex);
    return {};
  }
  Program program{glCreateProgram()};
  glAttachShader(program.get(), vertex);
  glAttachShader(program.get(), fragment);
  glLinkProgram(program.get());
  // The program keeps the compiled code; the shader objects can go now.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  // glLinkProgram returns nothing; a failure, such as stages whose shared variables differ in
  // type, shows only in this status.
  glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = "link: " + ProgramLog(program.get());
    return {};
  }
  return program;
}

}  // namespace engine::gl
