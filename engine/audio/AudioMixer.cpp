// AudioMixer: group tree, gains and exposed parameters. Depends on engine Object only.
// Main thread only.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

// Keeps a tree of named volume groups under one master and turns their dB levels into linear
// gains. The mixer owns the groups, while parents, children and exposed parameters refer to them
// by raw pointer. SetFloat and GetFloat reach a group's level through its exposed name, and
// EffectiveGain multiplies the levels up to the master when asked, so a change to a parent needs
// no update of its children.
float DbToLinear(float db) {
  // Written as a negated comparison so that NaN also gives 0. Levels at or below the floor are
  // fully silent instead of very faint; above it, -20 dB gives 0.1 and 0 dB gives 1.
  if (!(db > kMixerSilenceDb)) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : Object(std::move(name)), _mixer(&mixer), _parent(parent) {}

std::string AudioMixerGroup::Path() const { return _parent == nullptr ? Name() : _parent->Path() + "/" + Name(); }

void AudioMixerGroup::SetVolumeDb(float db) {
  // The clamp would let NaN through, since its comparisons with NaN are false. Infinities need no
  // check: they end up at the limits.
  if (std::isnan(db))
    throw std::invalid_argument(fmt::format("group \"{}\": the volume is NaN; pass a level in dB", Name()));
  _volumeDb = std::clamp(db, kMixerSilenceDb, kMixerMaxDb);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Multiplying gains adds levels: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 =
  // 0.01, the same as -40 dB. One silent group on the way up makes the whole product 0.
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->_parent) gain *= DbToLinear(g->_volumeDb);
  return gain;
}

AudioMixer::AudioMixer(std::string name, std::string masterName) : Object(std::move(name)) {
  // Groups are held by unique_ptr so that their addresses stay valid when the vector grows; the
  // tree's raw pointers depend on that.
  _groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(masterName), nullptr));
}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
  auto mixer = std::make_shared<AudioMixer>(std::move(name));
  AudioMixerGroup& master = mixer->Master();
  mixer->ExposeVolume("VolumeMaster", master);
  // Yields VolumeMusic, VolumeEffects and VolumeUI, each driving a direct child of the master.
  for (const char* group : {"Music", "Effects", "UI"})
    mixer->ExposeVolume(fmt::format("Volume{}", group), mixer->AddGroup(group, master));
  return mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent) {
  if (&parent.Mixer() != this)
    throw std::invalid_argument(
        fmt::format("mixer \"{}\": the parent group \"{}\" belongs to another mixer", Name(), parent.Name()));
  // Names are unique across the whole mixer, not just under one parent, because FindGroup looks up
  // by bare name. Both checks run before the tree is touched, so a refused call leaves it
  // unchanged.
  if (FindGroup(name) != nullptr)
    throw std::invalid_argument(
        fmt::format("mixer \"{}\": a group named \"{}\" exists already; give each group its own name", Name(), name));
  _groups.push_back(std::make_unique<AudioMixerGroup>(*this, std::move(name), &parent));
  parent._children.push_back(_groups.back().get());
  return *_groups.back();
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
  if (&group.Mixer() != this)
    throw std::invalid_argument(
        fmt::format("mixer \"{}\": group \"{}\" belongs to another mixer", Name(), group.Name()));
  // Only the parameter name must be unique; one group may be exposed under several names.
  if (FindExposed(parameter) != nullptr)
    throw std::invalid_argument(fmt::format("mixer \"{}\": parameter \"{}\" is exposed already", Name(), parameter));
  _exposed.push_back({std::move(parameter), &group});
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
  for (const Exposed& e : _exposed)
    if (e.name == name) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  const Exposed* e = FindExposed(parameter);
  if (e == nullptr) return false;
  // An unknown name returns false, but a NaN value for a known one throws from SetVolumeDb.
  e->group->SetVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  const Exposed* e = FindExposed(parameter);
  if (e == nullptr) return false;
  // Gives the stored level, which can differ from the one passed to SetFloat because of the clamp.
  // For an unknown name, value is left untouched.
  value = e->group->VolumeDb();
  return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
  std::vector<std::string> out;
  for (const Exposed& e : _exposed) out.push_back(e.name);
  return out;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : _groups)
    if (g->Name() == name) return g.get();
  return nullptr;
}

namespace {

// Splits a path at its slashes and drops empty parts, so "/Master//Music/" gives Master and Music.
// The results are views into the caller's text and must not outlive it.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    if (!head.empty()) out.push_back(head);
    // Needed to end the loop: npos + 1 wraps to 0, so the line below would remove nothing and the
    // last segment would repeat forever.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

}  // namespace

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view path) const {
  const std::vector<std::string_view> wanted = Segments(path);
  std::vector<AudioMixerGroup*> out;
  std::vector<std::string_view> chain;
  // Depth first from the master, so results come in tree order whatever the order of AddGroup.
  std::function<void(AudioMixerGroup&)> visit = [&](AudioMixerGroup& g) {
    chain.push_back(g.Name());
    // A path without segments matches every group.
    bool match = wanted.empty();
    // Looks for the wanted names as an unbroken run anywhere in the chain from the master. With
    // the chain Master, Music, Calm, the path "Music" matches at start 1, so groups below Music
    // are found too, while "Master/Calm" is not a run and fails. Names are compared whole, so
    // "Mus" does not find Music.
    for (size_t start = 0; !match && start + wanted.size() <= chain.size(); ++start)
      match = std::equal(wanted.begin(), wanted.end(), chain.begin() + static_cast<std::ptrdiff_t>(start));
    if (match) out.push_back(&g);
    for (AudioMixerGroup* child : g._children) visit(*child);
    // Restores the chain to the parent's, so that the next sibling is not matched against this
    // group's name.
    chain.pop_back();
  };
  visit(Master());
  return out;
}

}  // namespace engine
