/*
 * Systems are looked up by exact type within one scene, and these checks compare addresses, so an
 * equal system from the other scene would not pass.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Scene.h"

namespace plk {
namespace {

struct Audio final : SceneSystem {};
struct Store final : SceneSystem {};
struct Never final : SceneSystem {};
struct OnlyInTheSecond final : SceneSystem {};

TEST(Systems, EachSceneFindsTheFirstOfEachTypeItWasGivenAndNothingElse) {
  Scene first;
  Scene second;
  Audio& audio = first.AddSystem(std::make_unique<Audio>());
  Store& store = first.AddSystem(std::make_unique<Store>());
  first.AddSystem(std::make_unique<Audio>());  // a second of a type: the first stays the one found
  OnlyInTheSecond& only = second.AddSystem(std::make_unique<OnlyInTheSecond>());
  // Both scenes hold an Audio, so a lookup that crossed scenes would return the wrong address.
  Audio& otherAudio = second.AddSystem(std::make_unique<Audio>());

  EXPECT_EQ(first.GetSystem<Audio>(), &audio);
  // Asking for the const type must find the system added as non-const.
  EXPECT_EQ(first.GetSystem<const Audio>(), &audio);
  EXPECT_EQ(first.GetSystem<Store>(), &store);
  EXPECT_EQ(first.GetSystem<Never>(), nullptr);
  EXPECT_EQ(first.GetSystem<OnlyInTheSecond>(), nullptr);
  EXPECT_EQ(second.GetSystem<Audio>(), &otherAudio);
  EXPECT_EQ(second.GetSystem<OnlyInTheSecond>(), &only);
  EXPECT_EQ(second.GetSystem<Store>(), nullptr);
}

}  // namespace
}  // namespace plk
