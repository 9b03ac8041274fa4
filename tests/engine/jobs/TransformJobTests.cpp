// Tests of parallel transform jobs: results equal a serial loop, inline and on the workers,
// children under moving and changing parents, arrays whose membership changes between jobs,
// array checks, exceptions, and completion of forgotten jobs at frame end.
// Depends on engine/jobs and the TestWorld fixture. Main thread (jobs run on workers).
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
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

// Builds transforms, lists them in a TransformAccessArray, schedules a body that gets an index and
// a TransformAccess, and compares the outcome with values worked out on the main thread. The array
// is locked from Schedule until Complete, even when the work is already done, and Complete also
// hands over exceptions from the body. Whatever a body captures by reference must live until then.
// Expected values are taken before scheduling, since the job overwrites its own inputs. Sizes on
// both sides of the inline limit run the same cases on the calling thread and on workers.
class TransformJobTest : public testing::TestWorld {
 public:
  // Public so that the membership changes, which are plain lambdas holding a reference to the
  // test, can advance frames.
  void StepFrames(int frames) { Step(frames); }

 protected:
  // Root i stands at (i, 1, -i / 2), for example (4, 1, -2) for 4, so a result written to the
  // wrong index shows up. The y of 1 also differs from the values that later jobs write as a mark.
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
  // For index 9 with the velocities of the serial comparison, (9, 0.5, -1) * 0.25 gives (2.25,
  // 0.125, -0.25) and 9 % 7 adds 2 to y, so the root at (9, 1, -4.5) ends at (11.25, 3.125,
  // -4.75). The index term makes a body called with a wrong index visible.
  return p + velocity[static_cast<size_t>(index)] * 0.25f + glm::vec3(0, static_cast<float>(index % 7), 0);
}

// The span only views the velocities, so the vector behind it must outlive the job. Calls for
// different indexes may run at the same time; each one writes nothing but the transform it is
// given.
struct MoveJob {
  std::span<const glm::vec3> velocity;
  void Execute(int index, TransformAccess& t) {
    t.SetPosition(Advance(index, t.Position(), velocity));
    t.SetRotation(AngleAxis(static_cast<float>(index % 360), {0, 1, 0}));
    t.SetLocalScale(glm::vec3(1.0f + static_cast<float>(index % 3)));
  }
};

// The two kinds of body Schedule accepts: an object with an Execute method, or a callable.
enum class Form { JobRecord, Function };

// Job sizes on both sides of the inline limit: one run on the calling thread, one handed out.
struct JobSize {
  const char* name;
  int count;
};
// googletest picks this up to print the parameter in readable form.
void PrintTo(const JobSize& size, std::ostream* os) { *os << size.name << " (" << size.count << ")"; }
// The first size must stay below the inline limit and above 321, the index at which the exception
// test throws. The second is tied to the limit, so it stays above it if the limit changes.
const JobSize kJobSizes[] = {{"Inline", 1000}, {"HandedOut", detail::kInlineJobBelow + 4000}};

class TransformJobFormTest : public TransformJobTest,
                             public ::testing::WithParamInterface<std::tuple<Form, JobSize>> {};

TEST_P(TransformJobFormTest, ParallelResultsEqualASerialLoop) {
  const auto [form, size] = GetParam();
  const int kCount = size.count;
  std::vector<Transform*> roots = MakeRoots(kCount);
  std::vector<glm::vec3> velocity(kCount);
  for (int i = 0; i < kCount; ++i) velocity[static_cast<size_t>(i)] = {static_cast<float>(i % 13), 0.5f, -1.0f};

  // Worked out before scheduling, because the job replaces the positions it starts from;
  // afterwards the inputs are gone.
  std::vector<glm::vec3> expected(kCount);
  for (int i = 0; i < kCount; ++i)
    expected[static_cast<size_t>(i)] = Advance(i, roots[static_cast<size_t>(i)]->Position(), velocity);

  TransformAccessArray array(roots);
  // Both forms end in the same Execute, so a difference in the results can come only from how the
  // body is called. The function form captures velocity by reference, which holds because Complete
  // runs before the vector goes out of scope.
  JobHandle handle =
      form == Form::JobRecord
          ? Schedule(array, MoveJob{velocity})
          : Schedule(array, [&velocity](int index, TransformAccess& t) { MoveJob{velocity}.Execute(index, t); });
  handle.Complete();
  EXPECT_TRUE(handle.IsCompleted());

  for (int i = 0; i < kCount; ++i) {
    const Transform& t = *roots[static_cast<size_t>(i)];
    // Exact comparison works because both sides use Advance and the roots have no parent whose
    // inverse would add rounding.
    ASSERT_EQ(t.Position(), expected[static_cast<size_t>(i)]) << "index " << i;
    ASSERT_TRUE(QuatEquals(t.Rotation(), AngleAxis(static_cast<float>(i % 360), {0, 1, 0}))) << "index " << i;
    ASSERT_EQ(t.LocalScale(), glm::vec3(1.0f + static_cast<float>(i % 3))) << "index " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TransformJobFormTest,
                         ::testing::Combine(::testing::Values(Form::JobRecord, Form::Function),
                                            ::testing::ValuesIn(kJobSizes)),
                         ::railwarden::testing::NameCasesBy([](const std::tuple<Form, JobSize>& param) {
                           return std::string(std::get<0>(param) == Form::JobRecord ? "JobRecord" : "Function") + "_" +
                                  std::get<1>(param).name;
                         }));

class TransformJobSizeTest : public TransformJobTest, public ::testing::WithParamInterface<JobSize> {};

TEST_P(TransformJobSizeTest, MembersReadAndWriteThroughParentsThatMovedOrChangedSinceTheLastJob) {
  // Parents under moving grandparents; every seventh child changes parent between the jobs,
  // every eleventh becomes a root, and one former root moves under a parent.
  const int count = GetParam().count;
  std::vector<Transform*> grandparents, parents, children;
  for (int g = 0; g < 4; ++g) {
    Transform& grandparent = GameObject::Create("grandparent").transform();
    grandparent.SetLocalPosition({static_cast<float>(g) * 10.0f, 0.0f, 1.0f});
    grandparents.push_back(&grandparent);
  }
  for (int p = 0; p < 40; ++p) {
    Transform& parent = GameObject::Create("parent").transform();
    // An even p gives a p % 4 of 0 or 2, so even parents hang under those two grandparents and odd
    // parents are roots. Children are therefore met at two different depths.
    if (p % 2 == 0) parent.SetParent(grandparents[static_cast<size_t>(p % 4)], false);
    parent.SetLocalPosition({static_cast<float>(p), 2.0f, 3.0f});
    parent.SetLocalRotation(AngleAxis(static_cast<float>(p) * 7.0f, {0, 1, 0}));
    // An uneven scale makes conversion through the parent matter on each axis separately.
    parent.SetLocalScale({2.0f, 1.0f, 0.5f});
    parents.push_back(&parent);
  }
  for (int i = 0; i < count; ++i) {
    Transform& child = GameObject::Create("child").transform();
    // Child 5 starts as a root so that it can gain a parent later, the opposite of the children
    // that lose theirs.
    if (i != 5) child.SetParent(parents[static_cast<size_t>(i % 40)], false);
    child.SetLocalPosition({0.5f, static_cast<float>(i % 9), -1.0f});
    children.push_back(&child);
  }
  // The same array serves both jobs. This first job runs on the old hierarchy, so anything kept
  // from it would be out of date when the second one starts.
  TransformAccessArray array(children);
  Schedule(array, [](int, TransformAccess& t) {
    t.SetRotation(t.Rotation() * AngleAxis(10.0f, {1, 0, 0}));
  }).Complete();

  // Moving the ancestors changes the children's world values without touching the children
  // themselves.
  for (size_t g = 0; g < grandparents.size(); ++g)
    grandparents[g]->Translate({0.0f, 1.0f + static_cast<float>(g), 0.0f});
  for (size_t p = 0; p < parents.size(); ++p) {
    parents[p]->Translate({-3.0f, 0.0f, static_cast<float>(p) * 0.25f});
    parents[p]->Rotate({0.0f, 33.0f, 0.0f});
  }
  for (int i = 0; i < count; ++i) {
    Transform& child = *children[static_cast<size_t>(i)];
    // The order of the branches matters: 0 and 77 are multiples of both 11 and 7 and become roots.
    // Index 7 moves to parent (7 + 13) % 40 = 20.
    if (i == 5)
      child.SetParent(parents[3]);
    else if (i % 11 == 0)
      child.SetParent(nullptr);
    else if (i % 7 == 0)
      child.SetParent(parents[static_cast<size_t>((i + 13) % 40)]);
  }
  // World positions as the main thread sees them after all the changes. The job must read exactly
  // these, which proves that it goes through the new parents and their new poses.
  std::vector<glm::vec3> expected(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) expected[static_cast<size_t>(i)] = children[static_cast<size_t>(i)]->Position();

  // Index 75 is sent to (25, 4, -15). The targets are world positions, whatever the parent.
  const auto target = [](int i) { return glm::vec3(static_cast<float>(i % 50), 4.0f, -static_cast<float>(i % 30)); };
  const Quat facing = AngleAxis(90.0f, {0, 1, 0});
  std::vector<glm::vec3> read(static_cast<size_t>(count));
  // Each index writes its own element of read, so the concurrent calls need no lock. Position is
  // read before it is set, otherwise the body would record its own target.
  Schedule(array, [&](int i, TransformAccess& t) {
    read[static_cast<size_t>(i)] = t.Position();
    t.SetPosition(target(i));
    t.SetRotation(facing);
  }).Complete();

  for (int i = 0; i < count; ++i) {
    const Transform& child = *children[static_cast<size_t>(i)];
    ASSERT_EQ(read[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << "index " << i;
    const glm::vec3 world = child.Position();
    // A written world position is stored as a local one and converted back when read, which
    // rounds, so it is compared within a tolerance; the values read by the job are compared
    // exactly.
    ASSERT_NEAR(world.x, target(i).x, 1e-3f) << "index " << i;
    ASSERT_NEAR(world.y, target(i).y, 1e-3f) << "index " << i;
    ASSERT_NEAR(world.z, target(i).z, 1e-3f) << "index " << i;
    ASSERT_TRUE(QuatEquals(child.Rotation(), facing)) << "index " << i;
  }
}

TEST_P(TransformJobSizeTest, MovedMembersMoveTheirDescendantsAndEveryIndexReadsMovedOutsidersAlike) {
  // Each member carries a child and a grandchild whose world values were read (and cached)
  // before the job. Every index also reads one of a few transforms outside the array, under a
  // root that moved just before the job, so every work item meets the same missing world values
  // at the same time.
  const int count = GetParam().count;
  Transform& outsideRoot = GameObject::Create("outside root").transform();
  // The rotation makes the outsiders' world positions depend on more than a sum of offsets.
  outsideRoot.SetLocalRotation(AngleAxis(30.0f, {0, 1, 0}));
  std::vector<Transform*> outsiders;
  for (int o = 0; o < 16; ++o) {
    Transform& outside = GameObject::Create("outside").transform();
    outside.SetParent(&outsideRoot, false);
    outside.SetLocalPosition({1.0f, 2.0f, static_cast<float>(o)});
    (void)outside.Position();
    outsiders.push_back(&outside);
  }
  const glm::vec3 childOffset{0.0f, 1.0f, 2.0f}, grandchildOffset{0.5f, 0.0f, -1.0f};
  std::vector<Transform*> members, grandchildren;
  for (int i = 0; i < count; ++i) {
    Transform& member = GameObject::Create("member").transform();
    Transform& child = GameObject::Create("child").transform();
    Transform& grandchild = GameObject::Create("grandchild").transform();
    child.SetParent(&member, false);
    grandchild.SetParent(&child, false);
    member.SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
    child.SetLocalPosition(childOffset);
    grandchild.SetLocalPosition(grandchildOffset);
    (void)grandchild.Position();
    (void)grandchild.Rotation();
    (void)grandchild.LocalToWorldMatrix();
    members.push_back(&member);
    grandchildren.push_back(&grandchild);
  }
  // Caches keyed by the world stamp must see every grandchild moved by the job.
  std::vector<uint32_t> stamps;
  // Taken after the world values were read and before the job runs, so that a later difference is
  // due to the member's move.
  for (const Transform* grandchild : grandchildren) stamps.push_back(grandchild->WorldStamp());
  // Must come after the outsiders' positions were read: moving the root now makes those earlier
  // world values stale just before the job needs them.
  outsideRoot.SetLocalPosition({-4.0f, 0.0f, 7.0f});

  const auto target = [](int i) { return glm::vec3(static_cast<float>(i % 50), 4.0f, -static_cast<float>(i % 30)); };
  const auto facing = [](int i) { return AngleAxis(static_cast<float>(i % 360), {0, 1, 0}); };
  // Indexes 0, 16, 32 and so on share one outsider, so several calls may ask for the same missing
  // world value at once.
  const auto outsiderOf = [](int i) { return static_cast<size_t>(i % 16); };
  std::vector<glm::vec3> seen(static_cast<size_t>(count));
  std::vector<Quat> seenRotation(static_cast<size_t>(count));
  TransformAccessArray array(members);
  // The outsiders are only read here. Writing is limited to the member passed in and to the
  // elements of seen and seenRotation that belong to the index.
  Schedule(array, [&](int i, TransformAccess& t) {
    const Transform& outside = *outsiders[outsiderOf(i)];
    seen[static_cast<size_t>(i)] = outside.Position();
    seenRotation[static_cast<size_t>(i)] = outside.Rotation();
    t.SetPosition(target(i));
    t.SetRotation(facing(i));
  }).Complete();

  // Worked out by hand from the root's pose, so that agreement among the readers is not enough:
  // they could all agree on a stale value.
  for (int o = 0; o < 16; ++o) {
    const glm::vec3 expected =
        glm::vec3(-4.0f, 0.0f, 7.0f) + outsideRoot.Rotation() * glm::vec3(1.0f, 2.0f, static_cast<float>(o));
    EXPECT_NEAR(glm::distance(outsiders[static_cast<size_t>(o)]->Position(), expected), 0.0f, 1e-4f)
        << "outsider " << o;
  }
  for (int i = 0; i < count; ++i) {
    const Transform& outside = *outsiders[outsiderOf(i)];
    // Whichever call computed the value first, all readers must have got the same one, so the
    // comparison is exact.
    ASSERT_EQ(seen[static_cast<size_t>(i)], outside.Position()) << "index " << i;
    ASSERT_EQ(seenRotation[static_cast<size_t>(i)], outside.Rotation()) << "index " << i;
    const Transform& grandchild = *grandchildren[static_cast<size_t>(i)];
    // The child and grandchild have no rotation or scale of their own, so their offsets simply add
    // up to (0.5, 1, 1). For index 0 the target is (0, 4, 0) with no turn, which puts the
    // grandchild at (0.5, 5, 1).
    const glm::vec3 expected = target(i) + facing(i) * (childOffset + grandchildOffset);
    ASSERT_NEAR(glm::distance(grandchild.Position(), expected), 0.0f, 1e-3f) << "index " << i;
    // Column 3 of a glm matrix holds the translation. It is checked beside Position because the
    // matrix was also read before the job and could be stale on its own.
    ASSERT_NEAR(glm::distance(glm::vec3(grandchild.LocalToWorldMatrix()[3]), expected), 0.0f, 1e-3f) << "index " << i;
    ASSERT_TRUE(QuatEquals(grandchild.Rotation(), facing(i))) << "index " << i;
    // The stamp must have been nonzero after the earlier reads and must differ now, or a cache
    // keyed by it would go on using the old pose.
    ASSERT_NE(stamps[static_cast<size_t>(i)], 0u) << "index " << i;
    ASSERT_NE(grandchild.WorldStamp(), stamps[static_cast<size_t>(i)]) << "index " << i;
  }
}

TEST_P(TransformJobSizeTest, CompleteRethrowsTheBodysException) {
  TransformAccessArray array(MakeRoots(GetParam().count));
  // Scheduling stands outside the expectation: even a job run inline must keep the exception for
  // Complete and not throw from Schedule.
  JobHandle handle = Schedule(array, [](int i, TransformAccess&) {
    if (i == 321) throw std::runtime_error("bad index 321");
  });
  EXPECT_THROW(handle.Complete(), std::runtime_error);
  // The exception is handed over once; completing again does nothing.
  EXPECT_NO_THROW(handle.Complete());
}

// The main thread may create and destroy other objects while a job runs: the new transforms'
// poses (more than fill one chunk of the pose store, so the store grows) sit beside the members'
// and are written at the same time, and neither side sees the other's values.
TEST_P(TransformJobSizeTest, ObjectsMadeAndDestroyedWhileTheJobRunsLeaveItsMembersAlone) {
  const int count = GetParam().count;
  std::vector<Transform*> roots = MakeRoots(count);
  // These are destroyed during the job. They are kept out of the array, because the members
  // themselves must stay alive.
  std::vector<Transform*> outsiders = MakeRoots(100);
  std::vector<glm::vec3> velocity(static_cast<size_t>(count), glm::vec3(0.5f, -1.0f, 2.0f));
  std::vector<glm::vec3> expected(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    expected[static_cast<size_t>(i)] = Advance(i, roots[static_cast<size_t>(i)]->Position(), velocity);
  TransformAccessArray array(roots);

  // From here until Complete, the main thread touches no member. At the inline size the work is
  // already done at this point; at the larger one the loops below may overlap with the workers.
  JobHandle handle = Schedule(array, MoveJob{velocity});
  std::vector<Transform*> made;
  for (int i = 0; i < 5000; ++i) {
    Transform& t = GameObject::Create("made").transform();
    t.SetLocalPosition({-static_cast<float>(i), 7.0f, 0.0f});
    made.push_back(&t);
  }
  for (Transform* t : outsiders) Destroy(t->gameObject());
  handle.Complete();

  for (int i = 0; i < count; ++i)
    ASSERT_EQ(roots[static_cast<size_t>(i)]->Position(), expected[static_cast<size_t>(i)]) << "index " << i;
  for (int i = 0; i < 5000; ++i) {
    // The made objects never get a scale, while the job writes scales of 1 to 3 to its members, so
    // a value that strayed into a neighbouring pose can show up here too.
    ASSERT_EQ(made[static_cast<size_t>(i)]->Position(), glm::vec3(-static_cast<float>(i), 7.0f, 0.0f)) << "made " << i;
    ASSERT_EQ(made[static_cast<size_t>(i)]->LocalScale(), glm::vec3(1.0f)) << "made " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TransformJobSizeTest, ::testing::ValuesIn(kJobSizes),
                         ::railwarden::testing::NameCasesBy([](const JobSize& size) { return size.name; }));

// A change of the array between two jobs, and the entries the second job must visit.
struct MembershipChange {
  const char* name;
  // Runs between the two jobs, when the array is unlocked again. It may add to spare, and whatever
  // it adds is checked as well.
  std::function<void(TransformAccessArray&, std::vector<Transform*>& spare, TransformJobTest& test)> apply;
};

void PrintTo(const MembershipChange& change, std::ostream* os) { *os << change.name; }

class TransformJobMembershipTest : public TransformJobTest, public ::testing::WithParamInterface<MembershipChange> {};

TEST_P(TransformJobMembershipTest, TheNextJobVisitsExactlyTheArraysCurrentLiveEntries) {
  std::vector<Transform*> members = MakeRoots(6);
  std::vector<Transform*> spare = MakeRoots(3);
  TransformAccessArray array(members);
  // Gives the array a completed job on its first membership, so the second job has to notice the
  // change.
  Schedule(array, [](int, TransformAccess& t) { t.SetLocalScale({2, 2, 2}); }).Complete();

  // Refs and not raw pointers, since the change may destroy a member and the check at the end
  // still has to ask whether it exists. It has to be filled before apply, when all six are alive;
  // the spares follow afterwards, so that newcomers are included.
  std::vector<Ref<Transform>> before(members.begin(), members.end());
  GetParam().apply(array, spare, *this);
  for (Transform* t : spare) before.emplace_back(t);
  // Read from the array itself after the change. A destroyed member keeps its index and gives
  // null.
  std::vector<Transform*> expected;
  for (int i = 0; i < array.Length(); ++i) expected.push_back(array.Get(i));

  std::vector<int> visited(static_cast<size_t>(array.Length()), 0);
  Schedule(array, [&visited](int i, TransformAccess& t) {
    visited[static_cast<size_t>(i)] = 1;
    // A y of 7 marks the transforms this job reached; the roots start with a y of 1.
    t.SetLocalPosition({static_cast<float>(i), 7.0f, 0.0f});
  }).Complete();
  for (int i = 0; i < array.Length(); ++i) {
    const auto index = static_cast<size_t>(i);
    EXPECT_EQ(visited[index], expected[index] != nullptr ? 1 : 0) << "index " << i;
    if (expected[index] != nullptr) {
      EXPECT_EQ(expected[index]->LocalPosition(), glm::vec3(static_cast<float>(i), 7.0f, 0.0f)) << "index " << i;
    }
  }
  // Entries that left the array were not moved by the second job (destroyed ones are gone).
  for (const Ref<Transform>& ref : before) {
    Transform* t = ref.Get();
    // Transforms still listed were moved on purpose, so only those outside the array must be
    // without the mark.
    if (t != nullptr && std::find(expected.begin(), expected.end(), t) == expected.end()) {
      EXPECT_NE(t->LocalPosition().y, 7.0f) << t->gameObject().Name();
    }
  }
}

const MembershipChange kMembershipChanges[] = {
    {"Add", [](TransformAccessArray& a, std::vector<Transform*>& spare, TransformJobTest&) { a.Add(*spare[0]); }},
    {"RemoveAtSwapBack",
     [](TransformAccessArray& a, std::vector<Transform*>&, TransformJobTest&) { a.RemoveAtSwapBack(1); }},
    {"Set", [](TransformAccessArray& a, std::vector<Transform*>& spare, TransformJobTest&) { a.Set(2, *spare[1]); }},
    {"SetTransforms",
     [](TransformAccessArray& a, std::vector<Transform*>& spare, TransformJobTest&) {
       // Shrinks the array from six entries to three and moves an old member from index 0 to index
       // 1, so neither the length nor the positions match the first job.
       a.SetTransforms({spare[2], a.Get(0), spare[0]});
     }},
    {"DestroyAMemberAndLetTheFrameEnd",
     [](TransformAccessArray& a, std::vector<Transform*>&, TransformJobTest& test) {
       // The destroy is carried out as frames pass, so frames have to be stepped before the array
       // sees the entry as gone.
       Destroy(a.Get(3)->gameObject());
       test.StepFrames(2);
     }},
    {"DestroyAMemberAndReuseItsMemory",
     [](TransformAccessArray& a, std::vector<Transform*>& spare, TransformJobTest& test) {
       Destroy(a.Get(4)->gameObject());
       test.StepFrames(1);
       // New transforms may take over what the destroyed one left free. As spares outside the
       // array they must not get the mark, even if one stands where the old member was.
       for (int i = 0; i < 3; ++i) spare.push_back(&GameObject::Create("newcomer").transform());
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TransformJobMembershipTest, ::testing::ValuesIn(kMembershipChanges),
                         ::railwarden::testing::NameCasesBy([](const MembershipChange& change) {
                           return change.name;
                         }));

// Cases where the scheduler does the work itself before Schedule returns instead of handing it
// to the workers: a job below the inline limit, and any job while the pool is held to one thread.
struct InlineCase {
  const char* name;
  int count;
  int parallelism;  // 0: no limit
};

void PrintTo(const InlineCase& c, std::ostream* os) { *os << c.name; }

class TransformJobInlineTest : public TransformJobTest, public ::testing::WithParamInterface<InlineCase> {};

TEST_P(TransformJobInlineTest, RunsOnTheCallingThreadAndStillNeedsComplete) {
  // The limit holds while the control object lives. The optional creates it only for the case that
  // asks for it and lifts it when the test ends.
  std::optional<tbb::global_control> limit;
  if (GetParam().parallelism > 0)
    limit.emplace(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(GetParam().parallelism));
  std::vector<Transform*> roots = MakeRoots(GetParam().count);
  TransformAccessArray array(roots);
  // One element per index, filled by the body with the thread it ran on.
  std::vector<std::thread::id> ranOn(roots.size());
  JobHandle handle = Schedule(
      array, [&ranOn](int i, TransformAccess&) { ranOn[static_cast<size_t>(i)] = std::this_thread::get_id(); });
  // Asked before Complete: the work is finished by the time Schedule returns.
  EXPECT_TRUE(handle.IsCompleted());
  for (size_t i = 0; i < ranOn.size(); ++i) ASSERT_EQ(ranOn[i], std::this_thread::get_id()) << "index " << i;
  // Finished is not the same as completed. The array stays locked until Complete, so callers
  // follow one rule whether or not a job happened to run inline.
  EXPECT_THROW(array.Add(*roots[0]), std::logic_error);
  handle.Complete();
  EXPECT_EQ(world->System<JobsSystem>().PendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformJobInlineTest,
                         ::testing::Values(InlineCase{"SmallJob", 200, 0},
                                           InlineCase{"LargeJobWithOneThread", detail::kInlineJobBelow + 100, 1}),
                         ::railwarden::testing::NameCasesBy([](const InlineCase& c) { return c.name; }));

TEST_F(TransformJobTest, ChildrenUnderUnchangedParentsGetWorldValuesThroughTheirParents) {
  std::vector<Transform*> children;
  std::vector<Transform*> parents;
  // Ten children for each of 200 parents make 2000 entries, and child i belongs to parent i / 10.
  // The parents differ in place and turn, so using a neighbour's parent would give a wrong local
  // value.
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
  // Child 12 goes to (1.2, 5, -12). The parents turn about y only, so with a height of 2 and a
  // scale of 2 the local y is (5 - 2) / 2 = 1.5 for all children.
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
  // The job must write the children alone, leaving the parents where they were placed.
  for (int p = 0; p < 200; ++p) EXPECT_EQ(parents[static_cast<size_t>(p)]->LocalPosition().x, static_cast<float>(p));
}

TEST_F(TransformJobTest, ArrayListingATransformWithItsAncestorIsRefused) {
  Transform& parent = GameObject::Create("parent").transform();
  Transform& middle = GameObject::Create("middle").transform();
  Transform& leaf = GameObject::Create("leaf").transform();
  middle.SetParent(&parent);
  leaf.SetParent(&middle);
  // The middle transform is not listed, so the check has to walk the whole chain of parents.
  // Moving the parent would change the leaf's world values while another call may be working on
  // them.
  TransformAccessArray array(std::vector<Transform*>{&leaf, &parent});
  EXPECT_THROW((void)Schedule(array, [](int, TransformAccess&) {}), std::invalid_argument);

  // The same transform twice would give two indexes the right to write it at once.
  TransformAccessArray twice(std::vector<Transform*>{&leaf, &leaf});
  EXPECT_THROW((void)Schedule(twice, [](int, TransformAccess&) {}), std::invalid_argument);
}

TEST_F(TransformJobTest, AMemberMovedUnderAnotherMemberIsRefusedBeforeTheNextJobRuns) {
  std::vector<Transform*> roots = MakeRoots(3);
  TransformAccessArray array(roots);
  // The array passes the check here while its members are unrelated. The hierarchy changes later
  // without any call on the array, so the check cannot rest on this first result.
  Schedule(array, [](int, TransformAccess&) {}).Complete();
  bool ran = false;
  // Three entries are below the inline limit, so the body runs on the calling thread and can set a
  // plain bool.
  const auto job = [&ran](int, TransformAccess&) { ran = true; };

  roots[2]->SetParent(roots[0]);
  EXPECT_THROW((void)Schedule(array, job), std::invalid_argument);
  // Also through an object outside the array.
  Transform& between = GameObject::Create("between").transform();
  roots[2]->SetParent(&between);
  between.SetParent(roots[1]);
  EXPECT_THROW((void)Schedule(array, job), std::invalid_argument);
  // Both refusals came before any index ran, so no member was changed halfway.
  EXPECT_FALSE(ran);

  // With between a root again, no member stands above roots[2]. A parent outside the array is
  // allowed.
  between.SetParent(nullptr);
  Schedule(array, job).Complete();
  EXPECT_TRUE(ran);
}

TEST_F(TransformJobTest, ArrayRefusesChangesWhileItsJobIsPending) {
  std::vector<Transform*> roots = MakeRoots(100);
  TransformAccessArray array(roots);
  // A hundred entries run inline, so the refusals below come from the missing Complete and not
  // from work still going on.
  JobHandle handle = Schedule(array, [](int, TransformAccess& t) { t.SetLocalScale({2, 2, 2}); });
  EXPECT_THROW(array.RemoveAtSwapBack(0), std::logic_error);
  EXPECT_THROW(array.Add(*roots[0]), std::logic_error);
  EXPECT_THROW((void)Schedule(array, [](int, TransformAccess&) {}), std::logic_error);
  handle.Complete();
  array.RemoveAtSwapBack(0);
  EXPECT_EQ(array.Length(), 99);
  // The last entry filled the gap: roots[99] now stands at index 0.
  EXPECT_EQ(array.Get(0), roots[99]);
}

TEST_F(TransformJobTest, RemoveAtSwapBackMovesTheLastEntryAndChecksTheIndex) {
  std::vector<Transform*> roots = MakeRoots(4);
  TransformAccessArray array(roots);
  // Removing index 1 from entries 0, 1, 2, 3 leaves 0, 3, 2: the last entry takes the gap and the
  // order is not kept. Index 3 was valid before and is out of range now.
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
  // Without this frame the destroyed object would still be there when the job is scheduled.
  Step();
  std::vector<int> visited(3, 0);
  Schedule(array, [&visited](int i, TransformAccess& t) {
    visited[static_cast<size_t>(i)] = 1;
    t.SetLocalPosition({9, 9, 9});
  }).Complete();
  // The remaining entries keep their indexes 0 and 2, so data kept beside the array by index still
  // matches.
  EXPECT_EQ(visited, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(array.Get(1), nullptr);
}

// A destroyed member's pose slot goes to the next transform made; the array's entry for the
// destroyed member must not reach it.
TEST_F(TransformJobTest, AnEntryOfADestroyedTransformNeverWritesTheTransformThatTookItsSlot) {
  std::vector<Transform*> roots = MakeRoots(3);
  TransformAccessArray array(roots);
  // Lets the array run a job while the member is alive, so it has had the chance to remember where
  // the pose was stored.
  Schedule(array, [](int, TransformAccess&) {}).Complete();
  // Kept only as an address to compare; it is not read through after the transform is gone.
  const glm::vec3* freed = &roots[1]->LocalPosition();
  Destroy(roots[1]->gameObject());
  Step();
  Transform& successor = GameObject::Create("successor").transform();
  // A precondition of the test: unless the new transform really took the freed slot, the check
  // below would prove nothing.
  ASSERT_EQ(&successor.LocalPosition(), freed) << "the freed slot was not the one reused";
  successor.SetLocalPosition({5, 5, 5});

  Schedule(array, [](int, TransformAccess& t) { t.SetLocalPosition({9, 9, 9}); }).Complete();
  EXPECT_EQ(successor.LocalPosition(), glm::vec3(5, 5, 5));
  EXPECT_EQ(roots[0]->LocalPosition(), glm::vec3(9, 9, 9));
  EXPECT_EQ(roots[2]->LocalPosition(), glm::vec3(9, 9, 9));
}

// Schedules a job in its Update and forgets to complete it.
class ForgetfulMover : public Behaviour {
 public:
  explicit ForgetfulMover(std::vector<Transform*> targets) : _array(targets) {}
  void Update() override {
    // Schedules in the first frame only, so the later frame can show that the error is not logged
    // again.
    if (_scheduled) return;
    _scheduled = true;
    (void)Schedule(_array, [](int i, TransformAccess& t) { t.SetLocalPosition({static_cast<float>(i), 42, 0}); });
  }
  TransformAccessArray& Array() { return _array; }

 private:
  // A member and not a local of Update, because the array has to outlive the call while its job is
  // still pending.
  TransformAccessArray _array;
  bool _scheduled = false;
};

TEST_F(TransformJobTest, UncompletedJobIsCompletedAtFrameEndWithAnError) {
  std::vector<Transform*> roots = MakeRoots(2000);
  auto& mover = GameObject::Create("mover").AddComponent<ForgetfulMover>(roots);
  // Starts before the frame, since the error is logged while that frame ends.
  ScopedLogCapture log;
  Step();
  EXPECT_TRUE(log->Contains(LogLevel::Error, "was not completed"));
  EXPECT_EQ(log->Count(LogLevel::Error), 1);
  EXPECT_EQ(world->System<JobsSystem>().PendingCount(), 0);
  // The engine completed the job and did not drop it: all the positions were written.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(roots[static_cast<size_t>(i)]->LocalPosition().y, 42.0f);
  // Completed by the engine, the array can change again.
  EXPECT_NO_THROW(mover.Array().RemoveAtSwapBack(0));
  Step();
  EXPECT_EQ(log->Count(LogLevel::Error), 1);
}

TEST_F(TransformJobTest, CompletedJobsLogNothing) {
  TransformAccessArray array(MakeRoots(10));
  // Captures the log around both the job and the end of the frame, where a forgotten job would be
  // reported.
  ScopedLogCapture log;
  Schedule(array, [](int, TransformAccess& t) { t.SetLocalScale({3, 3, 3}); }).Complete();
  Step();
  EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
