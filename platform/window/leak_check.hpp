#pragma once

namespace engine {

/// For the sanitizer build's leak check at exit, which would otherwise report
/// what the GL driver and the desktop bus keep until the process ends: keeps
/// the GL driver's libraries that are loaded now loaded to the end, so their
/// leaks are still named by library when the check runs, and the check's
/// suppressions name those libraries (any program that opens a GameWindow
/// gets them, and the sanitizer's default options that keep its leak check
/// from crashing on the driver's thread-local storage). Call with a GL
/// context made. Nothing in other builds.
void KeepGlDriverForLeakCheck();

}  // namespace engine
