// The sanitizer build's leak settings for the window tests. LeakSanitizer
// reports what the GL driver and the desktop bus keep until the process
// ends; these name those libraries. The driver and its vendor libraries are
// pinned so that they are still mapped (and so named) when the leak check
// runs at exit; otherwise they are unloaded by then and every one of their
// stacks would read "unknown module".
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

namespace {

const bool kDriverPinned = [] {
  for (const char* library :
       {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0", "libGLX_mesa.so.0"}) {
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
  return true;
}();

}  // namespace

#endif
