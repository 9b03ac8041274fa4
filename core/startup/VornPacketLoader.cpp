// VornPacketLoader: the packet run. Depends on engine services (haptics), tasks and log.
// Loader() on the main thread; the body hops through a worker back to the main thread.
#include "core/startup/VornPacketLoader.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace vorn {

void VornPacketLoader::Loader() {
  UpdateState("Проверка обновлений...");
  RunBody(shared_from_this()).Forget();
}

void VornPacketLoader::UpdateState(const std::string& state) { handleGlobalProgressState.Invoke(state); }

void VornPacketLoader::UserFeedback() {
  if (!enabledFeedback) return;
  try {
    engine::Services::Haptics().PlayPreset(hapticTypes);
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
  }
}

engine::Task<> VornPacketLoader::RunBody(std::shared_ptr<VornPacketLoader> self) {
  co_await engine::SwitchToThreadPool();
  co_await engine::Delay(self->timeDelayMs);
  co_await engine::SwitchToMainThread();
  co_await self->RunPackets();
  co_await engine::Delay(self->timeDelayMs);
  self->allPacketLoaded.Invoke();
}

engine::Task<> VornPacketLoader::RunPackets() {
  // A failing packet or status listener is logged and the run goes on: start-up waits on
  // allPacketLoaded behind the splash screen, so the run must always reach it.
  auto guarded = [](auto&& step) {
    try {
      step();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  };
  if (packets.empty()) {
    guarded([&] { UpdateState("Актуальная версия клиента!"); });
    UserFeedback();
    co_return;
  }
  for (const auto& ref : packets) {
    std::shared_ptr<VornPacket> packet;
    guarded([&] { packet = ref.Get(); });
    if (!packet) {
      engine::Log::Error(
          fmt::format("the packet '{}' is missing; add it to the resources or remove it from the list", ref.Name()));
      continue;
    }
    packet->handleProgress.AddListener([this](const std::string& text) { UpdateState(text); });
    std::exception_ptr failure;
    try {
      co_await packet->Load();
    } catch (...) {
      failure = std::current_exception();
    }
    packet->handleProgress.RemoveAllListeners();
    if (failure) engine::Log::Exception(failure);
  }
  UserFeedback();
  guarded([&] { UpdateState("Загрузка завершена!"); });
}

}  // namespace vorn
