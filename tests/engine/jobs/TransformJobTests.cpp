// Tests of parallel transform jobs: results equal a serial loop, children under unchanged
// parents, array checks, exceptions, and completion of forgotten jobs at frame end.
// Depends on engine/jobs and the TestWorld fixture. Main thread (jobs run on workers).
#include <gtest/gtest.h>

#include <atomic>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobsSystem.h"
#include "engine/jobs/TransformJob.h"
#include "engine/math/Quaternion.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class TransformJobTest : public testing::TestWorld {
 protected:
  std::vector<Transform*> MakeRoots(int count) {
    std::vector<Transform*> list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      Transform& t = GameObject::Create("t").transform();
      t.SetLocalPosition({static_cast<float>(i), 1.0f, -static_cast<float>(i) * 0.5f});
      list.push_back(&t);
    }
    return list;
  }
};

// The per-index step both the job and the serial reference apply.
glm::vec3 Advance(int index, const glm::vec3& p, std::span<const glm::vec3> velocity) {
  return p + velocity[static_cast<size_t>(index)] * 0.25f + glm::vec3(0, static_cast<float>(index % 7), 0);
}

struct MoveJob {
  std::span<const glm::vec3> velocity;
  void Execute(int index, TransformAccess& t) {
    t.SetPosition(Advance(index, t.Position(), velocity));
    t.SetRotation(AngleAxis(static_cast<float>(index % 360), {0, 1, 0}));
    t.SetLocalScale(glm::vec3(1.0f + static_cast<float>(index % 3)));
  }
};

enum class Form { JobRecord, Function };

class TransformJobFormTest : public TransformJobTest, public ::testing::WithParamInterface<Form> {};

TEST_P(TransformJobFormTest, ParallelResultsEqualASerialLoop) {
  constexpr int kCount = 10000;
  std::vector<Transform*> roots = MakeRoots(kCount);
  std::vector<glm::vec3> velocity(kCount);
  for (int i = 0; i < kCount; ++i) velocity[static_cast<size_t>(i)] = {static_cast<float>(i % 13), 0.5f, -1.0f};

  std::vector<glm::vec3> expected(kCount);
  for (int i = 0; i < kCount; ++i)
    expected[static_cast<size_t>(i)] = Advance(i, roots[static_cast<size_t>(i)]->Position(), velocity);

  TransformAccessArray array(roots);
  JobHandle handle =
      GetParam() == Form::JobRecord
          ? Schedule(array, MoveJob{velocity})
          : Schedule(array, [&velocity](int index, TransformAccess& t) { MoveJob{velocity}.Execute(index, t); });
  handle.Complete();
  EXPECT_TRUE(handle.IsCompleted());

  for (int i = 0; i < kCount; ++i) {
    const Transform& t = *roots[static_cast<size_t>(i)];
    ASSERT_EQ(t.Position(), expected[static_cast<size_t>(i)]) << "index " << i;
    ASSERT_TRUE(QuatEquals(t.Rotation(), AngleAxis(static_cast<float>(i % 360), {0, 1, 0}))) << "index " << i;
    ASSERT_EQ(t.LocalScale(), glm::vec3(1.0f + static_cast<float>(i % 3))) << "index " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TransformJobFormTest, ::testing::Values(Form::JobRecord, Form::Function),
                         ::railwarden::testing::NameCasesBy([](Form form) {
                           return form == Form::JobRecord ? "JobRecord" : "Function";
                         }));

TEST_F(TransformJobTest, ChildrenUnderUnchangedParentsGetWorldValuesThroughTheirParents) {
  std::vector<Transform*> children;
  std::vector<Transform*> parents;
  for (int p = 0; p < 200; ++p) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetLocalPosition({static_cast<float>(p), 2.0f, 3.0f});
    parent.SetLocalRotation(AngleAxis(static_cast<float>(p) * 7.0f, {0, 1, 0}));
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    parents.push_back(&parent);
    for (int c = 0; c < 10; ++c) {
      Transform& child = GameObject::Create("child").transform();
      child.SetParent(&parent, false);
      children.push_back(&child);
    }
  }
  const auto target = [](int i) { return glm::vec3(static_cast<float>(i) * 0.1f, 5.0f, -static_cast<float>(i)); };
  const Quat facing = AngleAxis(90.0f, {0, 1, 0});

  TransformAccessArray array(children);
  Schedule(array, [&](int i, TransformAccess& t) {
    t.SetPosition(target(i));
    t.SetRotation(facing);
  }).Complete();

  for (size_t i = 0; i < children.size(); ++i) {
    const Transform& child = *children[i];
    const glm::vec3 world = child.Position();
    ASSERT_NEAR(world.x, target(static_cast<int>(i)).x, 1e-3f);
    ASSERT_NEAR(world.y, target(static_cast<int>(i)).y, 1e-3f);
    ASSERT_NEAR(world.z, target(static_cast<int>(i)).z, 1e-3f);
    // The local value went through the parent's inverse: scale 2 halves the offset.
    const glm::vec3 local = child.LocalPosition();
    const glm::vec3 expectedLocal = child.Parent()->InverseTransformPoint(target(static_cast<int>(i)));
    ASSERT_NEAR(local.x, expectedLocal.x, 1e-3f);
    ASSERT_NEAR(local.z, expectedLocal.z, 1e-3f);
    ASSERT_TRUE(QuatEquals(child.Rotation(), facing));
  }
  for (int p = 0; p < 200; ++p) EXPECT_EQ(parents[static_cast<size_t>(p)]->LocalPosition().x, static_cast<float>(p));
}

TEST_F(TransformJobTest, ArrayListingATransformWithItsAncestorIsRefused) {
  Transform& parent = GameObject::Create("parent").transform();
  Transform& middle = GameObject::Create("middle").transform();
  Transform& leaf = GameObject::Create("leaf").transform();
  middle.SetParent(&parent);
  leaf.SetParent(&middle);
  TransformAccessArray array(std::vector<Transform*>{&leaf, &parent});
  EXPECT_THROW((void)Schedule(array, [](int, TransformAccess&) {}), std::invalid_argument);

  TransformAccessArray twice(std::vector<Transform*>{&leaf, &leaf});
  EXPECT_THROW((void)Schedule(twice, [](int, TransformAccess&) {}), std::invalid_argument);
}

TEST_F(TransformJobTest, ArrayRefusesChangesWhileItsJobIsPending) {
  std::vector<Transform*> roots = MakeRoots(100);
  TransformAccessArray array(roots);
  JobHandle handle = Schedule(array, [](int, TransformAccess& t) { t.SetLocalScale({2, 2, 2}); });
  EXPECT_THROW(array.RemoveAtSwapBack(0), std::logic_error);
  EXPECT_THROW(array.Add(*roots[0]), std::logic_error);
  EXPECT_THROW((void)Schedule(array, [](int, TransformAccess&) {}), std::logic_error);
  handle.Complete();
  array.RemoveAtSwapBack(0);
  EXPECT_EQ(array.Length(), 99);
  EXPECT_EQ(array.Get(0), roots[99]);
}

TEST_F(TransformJobTest, RemoveAtSwapBackMovesTheLastEntryAndChecksTheIndex) {
  std::vector<Transform*> roots = MakeRoots(4);
  TransformAccessArray array(roots);
  array.RemoveAtSwapBack(1);
  ASSERT_EQ(array.Length(), 3);
  EXPECT_EQ(array.Get(0), roots[0]);
  EXPECT_EQ(array.Get(1), roots[3]);
  EXPECT_EQ(array.Get(2), roots[2]);
  EXPECT_THROW(array.RemoveAtSwapBack(3), std::out_of_range);
  EXPECT_THROW(array.RemoveAtSwapBack(-1), std::out_of_range);
  array.Dispose();
  EXPECT_FALSE(array.IsCreated());
  EXPECT_THROW((void)Schedule(array, [](int, TransformAccess&) {}), std::logic_error);
}

TEST_F(TransformJobTest, DestroyedTransformsAreSkipped) {
  std::vector<Transform*> roots = MakeRoots(3);
  TransformAccessArray array(roots);
  Destroy(roots[1]->gameObject());
  Step();
  std::vector<int> visited(3, 0);
  Schedule(array, [&visited](int i, TransformAccess& t) {
    visited[static_cast<size_t>(i)] = 1;
    t.SetLocalPosition({9, 9, 9});
  }).Complete();
  EXPECT_EQ(visited, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(array.Get(1), nullptr);
}

TEST_F(TransformJobTest, CompleteRethrowsTheBodysException) {
  TransformAccessArray array(MakeRoots(500));
  JobHandle handle = Schedule(array, [](int i, TransformAccess&) {
    if (i == 321) throw std::runtime_error("bad index 321");
  });
  EXPECT_THROW(handle.Complete(), std::runtime_error);
  EXPECT_NO_THROW(handle.Complete());
}

// Schedules a job in its Update and forgets to complete it.
class ForgetfulMover : public Behaviour {
 public:
  explicit ForgetfulMover(std::vector<Transform*> targets) : _array(targets) {}
  void Update() override {
    if (_scheduled) return;
    _scheduled = true;
    (void)Schedule(_array, [](int i, TransformAccess& t) { t.SetLocalPosition({static_cast<float>(i), 42, 0}); });
  }
  TransformAccessArray& Array() { return _array; }

 private:
  TransformAccessArray _array;
  bool _scheduled = false;
};

TEST_F(TransformJobTest, UncompletedJobIsCompletedAtFrameEndWithAnError) {
  std::vector<Transform*> roots = MakeRoots(2000);
  auto& mover = GameObject::Create("mover").AddComponent<ForgetfulMover>(roots);
  ScopedLogCapture log;
  Step();
  EXPECT_TRUE(log->Contains(LogLevel::Error, "was not completed"));
  EXPECT_EQ(log->Count(LogLevel::Error), 1);
  EXPECT_EQ(world->System<JobsSystem>().PendingCount(), 0);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(roots[static_cast<size_t>(i)]->LocalPosition().y, 42.0f);
  // Completed by the engine, the array can change again.
  EXPECT_NO_THROW(mover.Array().RemoveAtSwapBack(0));
  Step();
  EXPECT_EQ(log->Count(LogLevel::Error), 1);
}

TEST_F(TransformJobTest, CompletedJobsLogNothing) {
  TransformAccessArray array(MakeRoots(10));
  ScopedLogCapture log;
  Schedule(array, [](int, TransformAccess& t) { t.SetLocalScale({3, 3, 3}); }).Complete();
  Step();
  EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
