/*
 * Builds small sets of objects and checks what tag, component, path and weak-reference lookups
 * return while those objects are switched off, retagged or destroyed. Results are compared by
 * address with the objects that Create returned. Steps within a test build on each other, so
 * moving one changes what the later expectations mean.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

namespace {

using engine::GameObject;

class LookupTest : public testing_support::TestWorld {};

TEST_F(LookupTest, TagLookupFindsOldestActiveObjectAndFollowsTagChanges) {
  GameObject& first = Create("first");
  GameObject& second = Create("second");
  first.SetTag("Player");
  second.SetTag("Player");
  EXPECT_EQ(engine.FindWithTag("Player"), &first);
  first.SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Player"), &second);
  // The second argument lets inactive objects take part, and the older one then wins again
  // although it is switched off.
  EXPECT_EQ(engine.FindWithTag("Player", true), &first);
  first.SetActive(true);
  first.SetTag("Front");
  EXPECT_EQ(engine.FindWithTag("Player"), &second);
  first.SetTag("Player");
  EXPECT_EQ(engine.FindWithTag("Player"), &first) << "creation order, not tagging order";
  EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 2u);
  engine.DestroyImmediate(first);
  EXPECT_EQ(GameObject::FindWithTag("Player"), &second);
  EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

TEST_F(LookupTest, ComponentLookupsInChildrenAndParents) {
  struct Marker : engine::Component {};
  GameObject& root = Create("root");
  GameObject& middle = Create("middle", &root.transform());
  GameObject& leaf = Create("leaf", &middle.transform());
  Marker& marker = leaf.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &marker);
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &marker);
  // The parent search starts at the object itself and goes up, so leaf finds its own marker while
  // middle misses the one below it.
  EXPECT_EQ(middle.GetComponentInParent<Marker>(), nullptr);
  leaf.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 1u);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(true), &marker);
  EXPECT_EQ(root.transform().Find("middle/leaf"), &leaf.transform());
  EXPECT_EQ(root.transform().Find("middle/nothing"), nullptr);
}

TEST_F(LookupTest, WeakReferencesSurviveSlotReuse) {
  engine::Ref<GameObject> stale(Create("old"));
  engine.DestroyImmediate(*stale.get());
  // If the slot is reused, the stale reference must still give null and not the new object.
  GameObject& fresh = Create("new");  // may reuse the freed slot
  EXPECT_EQ(stale.get(), nullptr);
  EXPECT_EQ(engine::Ref<GameObject>(fresh).get(), &fresh);
  engine::Ref<GameObject> none;
  EXPECT_FALSE(none);
}

}  // namespace
