// FeedbackPlayer: fan-out of play, stop, reset and the per-frame advance.
// Depends on Feedback, Time. Main thread only.
#include "engine/feedback/FeedbackPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"

namespace engine {

// Owns the feedbacks in a vector and forwards every call on the player to them in the order added,
// so one play, stop, reset or frame step reaches the whole list. Only playing is gated on the
// enabled state.
Feedback& FeedbackPlayer::AddFeedback(std::unique_ptr<Feedback> feedback) {
  if (!feedback) throw std::invalid_argument("AddFeedback needs a feedback; pass a constructed one");
  return *_feedbacks.emplace_back(std::move(feedback));
}

void FeedbackPlayer::PlayFeedbacks() {
  if (!IsActiveAndEnabled()) return;
  for (const auto& f : _feedbacks) f->Play();
}

void FeedbackPlayer::StopFeedbacks() {
  for (const auto& f : _feedbacks) f->Stop();
}

void FeedbackPlayer::ResetFeedbacks() {
  for (const auto& f : _feedbacks) f->Reset();
}

bool FeedbackPlayer::IsPlaying() const {
  return std::any_of(_feedbacks.begin(), _feedbacks.end(), [](const auto& f) { return f->IsPlaying(); });
}

void FeedbackPlayer::Update() {
  const float dt = Time::DeltaTime();
  // One delta is read for the whole list, so feedbacks started together keep the same elapsed
  // time.
  for (const auto& f : _feedbacks) f->Advance(dt);
}

}  // namespace engine
