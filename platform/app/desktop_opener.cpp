/*
 * Launches the opener as a separate process with its standard streams tied to /dev/null, then
 * leaves a detached thread to collect its exit status. The result tells whether the launch
 * succeeded, not whether the opener could handle the link.
 */
#include "platform/app/desktop_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cstring>
#include <thread>

#include "platform/core/debug_log.hpp"

extern char** environ;

namespace engine {

bool DesktopOpener::Open(const std::string& url) const {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                     stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  // The argument array needs writable character pointers, so both strings are copied.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // The error number is the return value itself; errno is not consulted.
  const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Debug::LogError(
        fmt::format("Could not start {} to open a link: {}", program_, std::strerror(error)));
    return false;
  }
  // Reaped in the background so that no finished opener lingers.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
