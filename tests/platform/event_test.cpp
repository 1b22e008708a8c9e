#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// Listeners that change their own event while it is raised. Each capture is
// two references, small enough for std::function to keep it inside the
// listener list itself: a list that moves while a listener runs would pull
// the running listener's captures away under it.
TEST(EventTest, ListenersMayChangeTheirEventFromInsideACall) {
  struct Case {
    const char* name;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
  };
  struct Listeners {
    std::optional<engine::Event<>> event{std::in_place};
    std::vector<std::string> seen;
    std::vector<engine::Connection> added;
    std::optional<engine::Connection> self;
    std::optional<engine::Connection> other;
  };
  using Action = void (*)(Listeners&);
  const std::pair<Case, Action> cases[] = {
      {{"subscribes", {"acting", "acted", "other"}, {"acting", "acted", "other", "added"}},
       [](Listeners& l) {
         for (int i = 0; i < 8; ++i) {  // enough to grow the list several times
           l.added.push_back(l.event->Subscribe([&seen = l.seen] { seen.push_back("added"); }));
         }
         l.added.resize(1);
       }},
      {{"unsubscribes itself", {"acting", "acted", "other"}, {"other"}},
       [](Listeners& l) { l.self.reset(); }},
      {{"unsubscribes another", {"acting", "acted"}, {"acting", "acted"}},
       [](Listeners& l) { l.other.reset(); }},
      {{"destroys its event", {"acting", "acted"}, {}}, [](Listeners& l) { l.event.reset(); }},
  };
  for (const auto& [c, action] : cases) {
    SCOPED_TRACE(c.name);
    Listeners l;
    l.self = l.event->Subscribe([&l, action] {
      l.seen.push_back("acting");
      action(l);
      l.seen.push_back("acted");  // reads the captures after the change
    });
    l.other = l.event->Subscribe([&seen = l.seen] { seen.push_back("other"); });
    l.event->Invoke();
    EXPECT_EQ(l.seen, c.firstRaise);
    l.seen.clear();
    if (l.event) l.event->Invoke();
    EXPECT_EQ(l.seen, c.secondRaise);
  }
}

TEST(EventTest, ListenerWhoseCaptureOwnsAnotherConnectionMayBeDropped) {
  engine::Event<> raised;
  int calls = 0;
  auto inner = std::make_shared<engine::Connection>(raised.Subscribe([&calls] { ++calls; }));
  // Dropping the outer listener drops its capture, and that disconnects the inner one.
  std::optional<engine::Connection> outer = raised.Subscribe([inner] {});
  inner.reset();
  outer.reset();
  EXPECT_EQ(raised.listenerCount(), 0u);
  raised.Invoke();
  EXPECT_EQ(calls, 0);
}

}  // namespace
