#include <gtest/gtest.h>

#include <optional>

#include "platform/core/event.hpp"

namespace {

TEST(EventTest, ConnectionsDisconnectWhenTheyGoOutOfScope) {
  engine::Event<int> changed;
  std::vector<int> seen;
  changed.Invoke(1);  // no listener: nothing happens
  {
    engine::Connection connection = changed.Subscribe([&](int value) { seen.push_back(value); });
    changed.Invoke(2);
  }
  changed.Invoke(3);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(changed.listenerCount(), 0u);
}

TEST(EventTest, ListenersChangedDuringARaise) {
  engine::Event<int> changed;
  std::vector<std::string> seen;
  std::optional<engine::Connection> second;
  std::optional<engine::Connection> late;
  engine::Connection first = changed.Subscribe([&](int) {
    seen.push_back("first");
    second.reset();  // removed while raised: not called any more
    late = changed.Subscribe([&](int) { seen.push_back("late"); });
  });
  second = changed.Subscribe([&](int) { seen.push_back("second"); });
  changed.Invoke(0);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  seen.clear();
  late.reset();
  changed.Invoke(0);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
  engine::Connection connection;
  {
    engine::Event<> gone;
    connection = gone.Subscribe([] {});
    EXPECT_TRUE(connection.connected());
  }
  EXPECT_FALSE(connection.connected());
  connection.Disconnect();
}

}  // namespace
