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

extern "C" const char* __asan_default_options();  // NOLINT(bugprone-reserved-identifier)

extern "C" const char* __asan_default_options() {
  // This compiler's sanitizer runtime takes some thread-local blocks that
  // the GL driver allocates at run time for an old C library's, and the leak
  // check's tracer then crashes at exit after every test has passed (always
  // for one layout of memory, so not a flake to retry). Without the
  // interception the check only loses sight of pointers held in such blocks:
  // the driver's, whose leaks it does not report anyway.
  return "intercept_tls_get_addr=0";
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
