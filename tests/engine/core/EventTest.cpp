// Tests of Event and SerialEvent: identity and removal rules, snapshot raises, reentrancy,
// exceptions, destroyed targets, persistent listeners and bound arguments.
// Depends on engine/core Object; runs on the test's main thread.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SerialEvent.h"

namespace engine {
namespace {

// Listeners append short words to one process-wide log, and most tests raise an event and compare
// the joined log with the order they expect. The script table is replayed by Driver through named
// methods, operators and SerialEvent's runtime listeners, so all three must obey the same rules on
// duplicates, removal and destroyed targets. The tests after it wire events by hand to cover what
// a script can't express, such as changes made while a raise is running. Because the log outlives
// a test, the fixture empties it first, and a test that checks two raises separately clears it
// between them.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The separator is chosen before the word is appended, so the first word gets no leading space:
// entries a, a, b give "a a b". An empty log gives "", which is how tests show that nothing ran.
std::string Joined() {
  std::string out;
  for (const std::string& c : Calls()) out += (out.empty() ? "" : " ") + c;
  return out;
}

// Plain functions can be found again by their address, so these two are removed by pointer, with
// no token needed.
void FreeF() { Calls().push_back("f"); }
void FreeG() { Calls().push_back("g"); }

// An engine object whose destruction the test controls.
class Probe : public Object {
 public:
  explicit Probe(std::string name) : Object(std::move(name)) {}
  // Only marks the object as destroyed. The C++ object lives on until its scope or its Driver
  // ends, so a script can still name it afterwards, as "+a !a -a +b" does.
  void Kill() { MarkDestroyed(); }
  void Hit() { Calls().push_back(Name()); }
  // Has the same signature as Hit, so a listener on a.Hit and one on a.ping differ in nothing but
  // the member pointer.
  void Ping() { Calls().push_back(Name() + ".ping"); }
  void SetState(int state) { Calls().push_back(Name() + "=" + std::to_string(state)); }
  void SetLabel(const std::string& label) { Calls().push_back(Name() + ":" + label); }
  // Logs tenths as a whole number, so 1.5 appears as 15 and no float formatting enters the
  // comparison. Being const, it also checks that const methods can be bound.
  void SetScale(float scale) const { Calls().push_back(Name() + "*" + std::to_string(static_cast<int>(scale * 10))); }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }
};

// ---- Identity and removal, as one script table run through every way of adding ----------

enum class Style { Methods, Operators, SerialRuntime };

// The expected text is the log of a single raise made after all the operations, and count is read
// after that raise.
struct Script {
  const char* name;
  const char* ops;  // "+x" adds, "-x" removes, "!a" destroys probe a; x is a, a.ping, b, f, g, L1..
  const char* expected;
  size_t count;
};

// The expected order tells which duplicate was removed. In "+a +b +a -a" the list a b a loses its
// last a and leaves "a b"; dropping the first one would leave "b a".
const Script kScripts[] = {
    {"duplicates all run", "+a +a +b", "a a b", 3},
    {"remove takes the most recent equal", "+a +b +a -a", "a b", 2},
    {"second remove takes the earlier one", "+a +b +a -a -a", "b", 1},
    {"absent removal is ignored", "+a -b -a.ping -f -L9", "a", 1},
    {"removing more than added empties", "+a -a -a +b", "b", 1},
    {"member is part of identity", "+a +a.ping +a -a.ping", "a a", 2},
    {"object is part of identity", "+a +b -b +b -a", "b", 1},
    {"free functions by pointer", "+f +g +f -f", "f g", 2},
    {"free function and member are distinct", "+f +a -f", "a", 1},
    {"token removes only its callable", "+L1 +a +L2 -L1", "a L2", 2},
    {"token removed twice is ignored", "+L1 -L1 -L1 +L2", "L2", 1},
    {"destroyed object is skipped", "+a +b +a !a", "b", 1},
    {"removal after destruction is harmless", "+a !a -a +b", "b", 1},
    {"everything mixed", "+f +a +L1 +b.ping +f -a -f +g", "f L1 b.ping g", 4},
};

// Drives one of the three APIs so each script checks all of them.
class Driver {
 public:
  explicit Driver(Style style) : _style(style) {}

  // Names are sorted out from the most specific: exactly f or g is a function, a leading L is a
  // callable, and the rest is a probe. For "-a.ping" the dot splits probe a from Ping; without a
  // dot, find gives npos, substr keeps the whole name and Hit is used.
  void Apply(const std::string& op) {
    const char verb = op[0];
    const std::string what = op.substr(1);
    if (verb == '!') {
      Find(what).Kill();
    } else if (what == "f" || what == "g") {
      Function(verb, what == "f" ? &FreeF : &FreeG);
    } else if (what[0] == 'L') {
      Callable(verb, what);
    } else {
      const auto dot = what.find('.');
      Probe& probe = Find(what.substr(0, dot));
      Member(verb, probe, dot == std::string::npos ? &Probe::Hit : &Probe::Ping);
    }
  }

  // Methods and Operators share one Event and differ here just in how the raise is spelled.
  void Invoke() {
    if (_style == Style::SerialRuntime) {
      _serial.Invoke();
    } else if (_style == Style::Operators) {
      _event();
    } else {
      _event.Invoke();
    }
  }

  // The runtime count is the whole count here, since Driver adds no persistent listeners.
  size_t Count() const { return _style == Style::SerialRuntime ? _serial.RuntimeCount() : _event.Count(); }

 private:
  // Any name other than "a" means probe b, so scripts may use only these two.
  Probe& Find(const std::string& name) { return name == "a" ? _a : _b; }

  void Member(char verb, Probe& probe, void (Probe::*method)()) {
    switch (_style) {
      case Style::Methods:
        // Adding takes a reference and removing takes a pointer, so the two forms must lead to the
        // same identity.
        verb == '+' ? _event.Add(probe, method) : _event.Remove(&probe, method);
        break;
      case Style::Operators:
        // The casts to void give both arms of the conditional the same type, whatever the
        // operators return.
        verb == '+' ? void(_event += BindMethod(probe, method)) : void(_event -= BindMethod(probe, method));
        break;
      case Style::SerialRuntime:
        verb == '+' ? _serial.AddListener(probe, method) : _serial.RemoveListener(probe, method);
        break;
    }
  }

  void Function(char verb, void (*fn)()) {
    switch (_style) {
      case Style::Methods:
        verb == '+' ? _event.Add(fn) : _event.Remove(fn);
        break;
      case Style::Operators:
        verb == '+' ? void(_event += fn) : void(_event -= fn);
        break;
      case Style::SerialRuntime:
        verb == '+' ? _serial.AddListener(fn) : _serial.RemoveListener(fn);
        break;
    }
  }

  // Two lambdas can't be compared, so a callable is removed by the token its registration
  // returned, kept here under its label.
  void Callable(char verb, const std::string& label) {
    if (verb == '-') {
      // Indexing the map creates a default token for an unknown label, so "-L9" checks that such a
      // token matches nothing. A used token stays in the map, so a second "-L1" repeats the
      // removal with a stale one.
      const ListenerToken token = _tokens[label];  // default token when never added
      _style == Style::SerialRuntime ? _serial.RemoveListener(token) : void(_event -= token);
      return;
    }
    // The label is captured by value because the string passed in is gone by the time of the
    // raise.
    auto body = [label] { Calls().push_back(label); };
    _tokens[label] = _style == Style::SerialRuntime ? _serial.AddListener(body) : _event.Add(body);
  }

  Style _style;
  // The probes are declared before the events, so they are destroyed after them and no event
  // outlives its targets.
  Probe _a{"a"};
  Probe _b{"b"};
  Event<> _event;
  SerialEvent<> _serial;
  std::map<std::string, ListenerToken> _tokens;
};

TEST_F(EventTest, ScriptsOfAddRemoveAndDestroy) {
  for (const Style style : {Style::Methods, Style::Operators, Style::SerialRuntime}) {
    for (const Script& script : kScripts) {
      SCOPED_TRACE(::testing::Message() << script.name << " (style " << static_cast<int>(style) << ")");
      Calls().clear();
      // A new driver for each script gives empty events and undestroyed probes, so a "!a" can't
      // affect the next script.
      Driver driver(style);
      std::istringstream ops(script.ops);
      for (std::string op; ops >> op;) driver.Apply(op);
      driver.Invoke();
      EXPECT_EQ(Joined(), script.expected);
      EXPECT_EQ(driver.Count(), script.count);
    }
  }
}

// Identity is the object, not the static type it was named by.
struct Extra {
  virtual ~Extra() = default;
  int padding = 0;
};
// With Extra as the first base, the Probe part normally starts at a different address from the
// whole object. Comparing raw addresses of the two static types would then miss the match.
class MultiProbe : public Extra, public Probe {
 public:
  MultiProbe() : Probe("m") {}
};

TEST_F(EventTest, RemovalThroughABaseReferenceMatchesTheSameObject) {
  MultiProbe m;
  Event<> event;
  event.Add(m, &Probe::Hit);
  Probe& asBase = m;
  event.Remove(asBase, &Probe::Hit);
  EXPECT_TRUE(event.Empty());
}

// Counter is not an engine Object, so the event has no destroyed mark to check and the counters
// must outlive it. The hits show up in the locals themselves, which proves that the event calls
// them and not copies.
TEST_F(EventTest, PlainObjectsAreBorrowedAndIdentifiedByAddress) {
  struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
  };
  Counter first;
  Counter second;
  Event<> event;
  event.Add(first, &Counter::Hit);
  event.Add(&second, &Counter::Hit);
  event.Add(first, &Counter::Hit);
  event.Remove(second, &Counter::Hit);
  event.Invoke();
  EXPECT_EQ(first.hits, 2);
  EXPECT_EQ(second.hits, 0);
}

TEST_F(EventTest, ArgumentsReachEveryListenerAndReferencesCanBeWritten) {
  Event<int, const std::string&> event;
  struct Sink {
    // The parameter is a string by value while the event passes a const reference: a listener's
    // signature need only accept the event's arguments.
    void ByValue(int n, std::string s) { Calls().push_back(s + std::to_string(n)); }
  } sink;
  event.Add(sink, &Sink::ByValue);
  event += [](int n, const std::string& s) { Calls().push_back(std::to_string(n) + s); };
  event(7, "x");
  EXPECT_EQ(Joined(), "x7 7x");

  // Both listeners write through the same reference in the order added: 5 doubles to 10, then
  // becomes 11. The reverse order would give 12.
  Event<int&> doubling;
  doubling += [](int& v) { v *= 2; };
  doubling += [](int& v) { v += 1; };
  int value = 5;
  doubling.Invoke(value);
  EXPECT_EQ(value, 11);
}

// If each event numbered its tokens from the same start, a and b would be equal and each crossed
// removal would delete the other event's only listener.
TEST_F(EventTest, TokensOfOneEventDoNotRemoveListenersOfAnother) {
  Event<> first;
  Event<> second;
  const ListenerToken a = first.Add([] { Calls().push_back("first"); });
  const ListenerToken b = second.Add([] { Calls().push_back("second"); });
  EXPECT_NE(a, b);
  first.Remove(b);
  second.Remove(a);
  first();
  second();
  EXPECT_EQ(Joined(), "first second");
}

TEST_F(EventTest, NullListenersAreRejected) {
  Event<> event;
  // The nulls are typed so that each call picks the intended overload; the last case is an empty
  // std::function.
  Probe* none = nullptr;
  void (*noFunction)() = nullptr;
  EXPECT_THROW(event.Add(none, &Probe::Hit), std::invalid_argument);
  EXPECT_THROW(event.Add(noFunction), std::invalid_argument);
  EXPECT_THROW(static_cast<void>(event.Add(std::function<void()>())), std::invalid_argument);
  // A rejected add must leave no entry behind.
  EXPECT_TRUE(event.Empty());
}

// ---- Raising: snapshot, reentrancy, exceptions -------------------------------------------

TEST_F(EventTest, ListenerAddedDuringARaiseRunsFromTheNextRaise) {
  Event<> event;
  bool added = false;
  event += [&] {
    Calls().push_back("adder");
    // The flag keeps the second raise from adding f again.
    if (!added) event += &FreeF;
    added = true;
  };
  event();
  EXPECT_EQ(Joined(), "adder");
  Calls().clear();
  event();
  EXPECT_EQ(Joined(), "adder f");
}

TEST_F(EventTest, ListenerRemovedDuringARaiseStillRunsThisTime) {
  Event<> event;
  Probe later("later");
  event += [&] {
    Calls().push_back("remover");
    // The raise walks the list captured at its start, so a removal counts from the next raise.
    // Destroying the target is different and takes effect at once.
    event.Remove(later, &Probe::Hit);
  };
  event.Add(later, &Probe::Hit);
  event();
  EXPECT_EQ(Joined(), "remover later");
  Calls().clear();
  event();
  EXPECT_EQ(Joined(), "remover");
}

TEST_F(EventTest, ClearDuringARaiseLetsTheRaiseFinish) {
  Event<> event;
  // This listener removes itself while it is running, so the raise must keep the callables alive
  // on its own until it ends.
  event += [&] { event.Clear(); };
  event += &FreeF;
  event();
  EXPECT_EQ(Joined(), "f");
  EXPECT_TRUE(event.Empty());
}

// The victim is in the snapshot already, so the destroyed mark has to be checked just before each
// call and not when the list is captured.
TEST_F(EventTest, ObjectDestroyedDuringARaiseIsSkippedAtOnce) {
  Event<> event;
  Probe victim("victim");
  event += [&] { victim.Kill(); };
  event.Add(victim, &Probe::Hit);
  event();
  EXPECT_EQ(Joined(), "");
}

TEST_F(EventTest, NestedRaiseUsesItsOwnSnapshot) {
  Event<> event;
  Probe b("b");
  Probe c("c");
  int depth = 0;
  event += [&] {
    Calls().push_back("A");
    // Without this return, the nested raise would call this listener again and recurse without
    // end.
    if (depth > 0) return;
    ++depth;
    event.Add(c, &Probe::Hit);
    event();
    --depth;
  };
  event.Add(b, &Probe::Hit);
  event();
  // The inner raise sees c; the outer one, started before c was added, does not.
  EXPECT_EQ(Joined(), "A A b c b");
}

// The exception reaches the caller and g is never called in that raise. The list itself is
// unchanged, so once the thrower is removed by its token both neighbours run.
TEST_F(EventTest, ExceptionEndsTheRaiseAndLeavesTheEventUsable) {
  Event<> event;
  event += &FreeF;
  const ListenerToken thrower = event.Add([] { throw std::runtime_error("listener failed"); });
  event += &FreeG;
  EXPECT_THROW(event(), std::runtime_error);
  EXPECT_EQ(Joined(), "f");

  Calls().clear();
  event.Remove(thrower);
  event();
  EXPECT_EQ(Joined(), "f g");
}

// ---- Value semantics -----------------------------------------------------------------------

TEST_F(EventTest, CopiesAreIndependentListsAndMoveLeavesTheSourceEmpty) {
  Event<> original;
  original += &FreeF;
  Event<> copy = original;
  copy += &FreeG;
  // The copy was made with f in it, and removing f here must not reach that copy.
  original -= &FreeF;
  original();
  EXPECT_EQ(Joined(), "");
  copy();
  EXPECT_EQ(Joined(), "f g");

  Event<> moved = std::move(copy);
  EXPECT_EQ(moved.Count(), 2u);
  EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): moved-from events are empty
}

// ---- SerialEvent -----------------------------------------------------------------------------

TEST_F(EventTest, PersistentListenersRunBeforeRuntimeOnesInOrderAdded) {
  SerialEvent<> event;
  Probe p1("p1");
  Probe p2("p2");
  // The cast discards the returned token on purpose, as this listener is never removed.
  static_cast<void>(event.AddListener([] { Calls().push_back("r1"); }));
  event.AddPersistentListener(p1, &Probe::Hit);
  event.AddListener(&FreeF);
  event.AddPersistentListener(&p2, &Probe::Hit);
  event.Invoke();
  // The calls were wired as r1, p1, f, p2, so this order shows two separate lists, each keeping
  // its own order.
  EXPECT_EQ(Joined(), "p1 p2 r1 f");
}

TEST_F(EventTest, RemoveAllListenersKeepsPersistentOnes) {
  SerialEvent<> event;
  Probe p("p");
  Probe r("r");
  event.AddPersistentListener(p, &Probe::Hit);
  event.AddPersistentListener(&FreeG);
  event.AddListener(r, &Probe::Hit);
  event.AddListener(&FreeF);
  event.RemoveAllListeners();
  EXPECT_EQ(event.PersistentCount(), 2u);
  EXPECT_EQ(event.RuntimeCount(), 0u);
  event.Invoke();
  EXPECT_EQ(Joined(), "p g");
}

TEST_F(EventTest, RemoveListenerNeverTouchesPersistentOnes) {
  SerialEvent<> event;
  Probe p("p");
  event.AddPersistentListener(p, &Probe::Hit);
  // Object and method match the persistent entry exactly, yet the call finds nothing, as it
  // searches just the runtime list.
  event.RemoveListener(p, &Probe::Hit);
  event.Invoke();
  EXPECT_EQ(Joined(), "p");
}

TEST_F(EventTest, PersistentListenerOfADestroyedObjectIsSkipped) {
  SerialEvent<> event;
  Probe gone("gone");
  Probe kept("kept");
  event.AddPersistentListener(gone, &Probe::Hit);
  event.AddPersistentListener(kept, &Probe::Hit);
  gone.Kill();
  // The count leaves out a destroyed target even before a raise has had a chance to skip it.
  EXPECT_EQ(event.PersistentCount(), 1u);
  event.Invoke();
  EXPECT_EQ(Joined(), "kept");
}

// The label is changed after wiring and the old text still arrives. The second raise repeats the
// first, so bound arguments are not used up by a call, and the same method can be wired twice with
// different values.
TEST_F(EventTest, BoundArgumentsAreConvertedAndCopiedWhenWired) {
  SerialEvent<> event;
  Probe panel("panel");
  std::string label = "start";
  event.AddPersistentListener(panel, &Probe::SetState, 2);
  event.AddPersistentListener(&panel, &Probe::SetLabel, label);
  event.AddPersistentListener(panel, &Probe::SetScale, 1.5);  // double to the float parameter
  event.AddPersistentListener(panel, &Probe::SetState, 5);
  label = "changed";
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(Joined(), "panel=2 panel:start panel*15 panel=5 panel=2 panel:start panel*15 panel=5");
}

TEST_F(EventTest, SerialRaiseCapturesBothListsAtItsStart) {
  SerialEvent<> event;
  bool wired = false;
  event.AddPersistentListener([&] {
    Calls().push_back("p");
    if (!wired) event.AddListener(&FreeG);
    wired = true;
  });
  event.AddListener([&] {
    Calls().push_back("r");
    // This drops r itself, f, and the g that p has just added, which is why the second raise logs
    // only "p".
    event.RemoveAllListeners();
  });
  event.AddListener(&FreeF);
  event.Invoke();
  // g was added during the raise; f was removed during it: neither changes this raise.
  EXPECT_EQ(Joined(), "p r f");
  Calls().clear();
  event.Invoke();
  EXPECT_EQ(Joined(), "p");
}

// A raise runs both lists as one sequence, so a throw among the persistent listeners also keeps
// the runtime ones from running.
TEST_F(EventTest, SerialExceptionInAPersistentListenerSkipsTheRest) {
  SerialEvent<int> event;
  event.AddPersistentListener([](int n) { Calls().push_back("p" + std::to_string(n)); });
  event.AddPersistentListener([](int) { throw std::logic_error("bad wiring"); });
  event.AddListener([](int n) { Calls().push_back("r" + std::to_string(n)); });
  EXPECT_THROW(event.Invoke(3), std::logic_error);
  EXPECT_EQ(Joined(), "p3");
}

}  // namespace
}  // namespace engine
