// FeedbackPlayer: a behaviour holding a list of feedbacks that play together — started with
// PlayFeedbacks, advanced in its Update by the frame's game time, stopped when the player is
// disabled. Depends on Feedback, engine/core Behaviour and Time. Main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/feedback/Feedback.h"

namespace engine {

class FeedbackPlayer : public Behaviour {
 public:
  // Appends a feedback (null is an invalid-argument error) and returns it.
  Feedback& AddFeedback(std::unique_ptr<Feedback> feedback);
  template <class T, class... Args>
  T& AddFeedback(Args&&... args) {
    auto feedback = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *feedback;
    AddFeedback(std::move(feedback));
    return ref;
  }
  // The feedbacks in the order added.
  [[nodiscard]] const std::vector<std::unique_ptr<Feedback>>& Feedbacks() const { return _feedbacks; }
  // The feedbacks of type T, in list order.
  template <class T>
  [[nodiscard]] std::vector<T*> FeedbacksOfType() const {
    std::vector<T*> out;
    for (const auto& f : _feedbacks)
      if (auto* t = dynamic_cast<T*>(f.get())) out.push_back(t);
    return out;
  }

  // Plays every feedback from its start; does nothing while the player is disabled or its
  // object inactive.
  void PlayFeedbacks();
  // Ends every playing feedback, undoing what it shows.
  void StopFeedbacks();
  // Puts every feedback back to its state before any play.
  void ResetFeedbacks();
  // True while any feedback plays.
  [[nodiscard]] bool IsPlaying() const;

  void Update() override;
  void OnDisable() override { StopFeedbacks(); }

 private:
  std::vector<std::unique_ptr<Feedback>> _feedbacks;
};

}  // namespace engine
