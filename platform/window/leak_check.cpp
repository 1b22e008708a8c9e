#include "platform/window/leak_check.hpp"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();  // NOLINT(bugprone-reserved-identifier)

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libGLdispatch.so\n"
         "leak:libdbus-1.so\n";
}

namespace engine {

void KeepGlDriverForLeakCheck() {
  // SDL unloads the driver when it quits; a library pinned here stays mapped
  // with what it loaded, so its stacks do not read "unknown module".
  for (const char* library :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libGLX_mesa.so.0"}) {
    dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace engine

#else

namespace engine {

void KeepGlDriverForLeakCheck() {}

}  // namespace engine

#endif
