#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "restaurant/flow/start_popup_queue.h"
#include "ui/framework/ui_system.h"

// An opener for the screen class T: opened through the UI service (cached, no event stage),
// filled by fill once it has loaded, handing over when it closes. A class whose template is
// not registered hands over at once with a log line, so the queue never waits for it.
template <class T>
StartPopupOpener OpenOnStart(std::function<void(T&, const StartPopupRequest&)> fill = {}) {
  return [fill = std::move(fill)](const StartPopupRequest& request, std::function<void()> closed) {
    GameRoot* root = GameRoot::Instance();
    engine::Runtime* runtime = engine::Runtime::Current();
    const std::string address(T::UIPath.Path());
    if (root == nullptr || runtime == nullptr || !runtime->GetAssets().HasTemplate(address)) {
      engine::Log().warn("Start of play: no screen at '{}'; skipped", address);
      if (closed) {
        closed();
      }
      return;
    }
    root->UISystem().OpenUI<T>(
        [fill, request](T* screen) {
          if (screen != nullptr && fill) {
            fill(*screen, request);
          }
        },
        std::move(closed), true, -1);
  };
}

// The game's start-of-play popups, one registration each; a popup built later adds its line.
void RegisterStartPopups(StartPopupOpeners& openers);
