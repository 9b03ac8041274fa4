// Tests of the list helpers: order-sensitive removal, key lookup by value, the random pick's
// range, and empty lists as out-of-range errors.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/flow/ExtensionList.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Each test builds its own vector, array or map and checks both what a helper returns and what it
// leaves behind, so no data passes between tests. The removing helpers change the vector they are
// given, while the reading ones also accept const arrays. Only the test that draws random items
// runs on the world fixture.
TEST(ExtensionList, TrimRemovesTheFirstElementEqualToTheLast) {
  // The duplicate matters: removing the first "a" leaves {"b", "a"}, while popping the last
  // element would leave {"a", "b"}.
  std::vector<std::string> list{"a", "b", "a"};
  EXPECT_EQ(ExtensionList::Trim(list), "a");
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
}

TEST(ExtensionList, DequeueTakesElementZeroAndPeekLeavesIt) {
  std::vector<int> list{4, 5, 6};
  EXPECT_EQ(ExtensionList::Peek(list), 4);
  EXPECT_EQ(ExtensionList::Dequeue(list), 4);
  EXPECT_EQ(list, (std::vector<int>{5, 6}));
  EXPECT_EQ(ExtensionList::Last(list), 6);
  const std::array<int, 3> array{7, 8, 9};
  EXPECT_EQ(ExtensionList::Peek(array), 7);
  EXPECT_EQ(ExtensionList::Last(array), 9);
}

TEST(ExtensionList, KeyByValueGivesTheFirstMatchingKeyOrTheDefault) {
  const std::map<std::string, int> dictionary{{"b", 1}, {"a", 2}, {"c", 1}};
  // The map iterates in key order, so "b" is met before "c" although both hold 1.
  EXPECT_EQ(ExtensionList::KeyByValue(dictionary, 1), "b");
  EXPECT_EQ(ExtensionList::KeyByValue(dictionary, 7), "");
  const std::map<int, std::string> byNumber{{3, "x"}};
  EXPECT_EQ(ExtensionList::KeyByValue(byNumber, std::string("y")), 0);
}

TEST(ExtensionList, EmptyListsAreOutOfRange) {
  std::vector<int> empty;
  EXPECT_THROW(ExtensionList::Dequeue(empty), std::out_of_range);
  EXPECT_THROW(static_cast<void>(ExtensionList::Peek(empty)), std::out_of_range);
  EXPECT_THROW(static_cast<void>(ExtensionList::Last(empty)), std::out_of_range);
  EXPECT_THROW(ExtensionList::Trim(empty), std::out_of_range);
  EXPECT_THROW(static_cast<void>(ExtensionList::GetRandomItem(empty)), std::out_of_range);
}

class ExtensionListRandom : public engine::testing::TestWorld {};

TEST_F(ExtensionListRandom, GetRandomItemReachesEveryIndexAndNoOther) {
  const std::vector<int> list{10, 11, 12, 13};
  std::set<int> seen;
  // With even draws, the chance that 400 picks miss a given one of the four items is 0.75^400,
  // about 1e-50, so the size check below does not fail by luck.
  for (int i = 0; i < 400; ++i) {
    const int item = ExtensionList::GetRandomItem(list);
    ASSERT_GE(item, 10);
    ASSERT_LE(item, 13);
    seen.insert(item);
  }
  EXPECT_EQ(seen.size(), list.size());
  const std::array<int, 1> single{42};
  EXPECT_EQ(ExtensionList::GetRandomItem(single), 42);
}

}  // namespace
}  // namespace game
