/*
 * Runs engine misuses as death tests, each expected to end its process with a given message. The
 * cases are lambdas that build their own engines, so nothing carries over between them.
 * EXPECT_DEATH runs each in a child process, and the test program itself survives to try the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/runtime.hpp"

namespace {

using engine::GameObject;

struct Reentrant : engine::Component {
  // Calls back into the frame that is running this very Update.
  void Update() override { gameObject().engine().Tick(0.02f); }
};

// Programmer errors that would otherwise pass silently stop a checked build
// with a message that names them.
TEST(AssertTest, ProgrammerErrorsStopACheckedBuild) {
  if (!engine::kAssertionsEnabled) GTEST_SKIP() << "release builds do not check";
  // The threadsafe style starts the test binary afresh for each death test instead of continuing
  // from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::function<void()> error;
    const char* message;
  };
  const Case cases[] = {
      {"null Ref dereferenced",
       [] {
         engine::Ref<GameObject> none;
         static_cast<void>(none->name());
       },
       "null or destroyed Ref was dereferenced"},
      {"destroyed Ref dereferenced",
       [] {
         engine::Engine world;
         engine::Ref<GameObject> gone(world.activeScene().CreateGameObject("gone"));
         world.DestroyImmediate(*gone);
         static_cast<void>((*gone).name());
       },
       "null or destroyed Ref was dereferenced"},
      {"older engine destroyed first",
       [] {
         auto older = std::make_unique<engine::Engine>();
         engine::Engine newer;
         // Destroys the older engine while `newer` is still alive, which breaks the required
         // order.
         older.reset();
       },
       "engines must be destroyed newest first"},
      {"Tick inside Tick",
       [] {
         engine::Engine world;
         world.activeScene().CreateGameObject("loop").AddComponent<Reentrant>();
         world.Tick(0.02f);
       },
       "Tick was called from inside a frame"},
      {"another engine's object",
       [] {
         engine::Engine owner;
         GameObject& object = owner.activeScene().CreateGameObject("theirs");
         engine::Engine other;
         other.DestroyImmediate(object);
       },
       "handed to an engine it does not belong to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(c.error(), c.message);
  }
}

}  // namespace
