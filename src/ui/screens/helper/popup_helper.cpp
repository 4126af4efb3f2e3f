/*
 * Shows either the invitation list or the countdown, depending on whether ResetTime is zero, and
 * turns a tap on a row into an invited helper. ShowState lays out both modes; it runs from
 * OnShowBefore and again when a new list arrives during the countdown. Rows report through
 * InviteCallback to InviteHelper, which asks HelperSystem and closes the popup only if that
 * succeeds. The subscriptions of the countdown mode live in disposables, which each ShowState and
 * OnDisable empty.
 */
#include "ui/screens/helper/popup_helper.h"

#include <vector>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/helper_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/event/screen_texts.h"
#include "ui/screens/helper/item_helper.h"

namespace {

void Send(GameRoot& root, const AnalyticsEvent& event) {
  if (auto& analytics = root.PluginSystem().AnalyticsProp) {
    analytics->AllEvent(IngameEventType::None, event.name, event.args);
  }
}

int StageIndex(GameRoot& root) {
  IUserDataMode* mode = root.UserData().CurMode;
  return mode != nullptr ? mode->GetStageData().StageIdx : 0;
}

int Mission(const GameRoot& root) {
  return analytics_catalogue::MissionValue(
      root.CurGameType == GameType::Event,
      root.UserData().userEventData.MissionOrderProperty.Value());
}

}  // namespace

void PopupHelper::OnDisable() {
  // The countdown subscription captures this directly, so it has to end here and must not outlive
  // the popup.
  disposables.Clear();
  UIBase::OnDisable();
}

void PopupHelper::OnShowBefore() {
  UIBase::OnShowBefore();
  ShowState();
}

void PopupHelper::ShowState() {
  // ShowState can run several times in one showing. Without this, each run would add another pair
  // of subscriptions, and the countdown would go on behind the list.
  disposables.Clear();
  remaintime_str = UiTables::Text("str_helper_invite_next");
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  HelperData& helper = root->UserData().HelperData;
  // Zero ticks mean that neither a stay nor a cooldown is running, so the list may be used.
  const bool listReady = helper.ResetTime.Ticks() == 0;
  Varnholt::Utility::SetActiveCheck(CooltimeObj, !listReady);
  Varnholt::Utility::SetActiveCheck(DescObj, listReady);
  engine::ScrollRect* scroll = Scroll.Get();
  if (scroll != nullptr) {
    scroll->Owner().SetActive(listReady);
  }
  if (listReady) {
    engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    std::vector<ItemHelper*> rows;
    if (content != nullptr) {
      rows = content->Owner().GetComponentsInChildren<ItemHelper>(true);
      while (HelperObj && rows.size() < helper.InviteList.size()) {
        rows.push_back(HelperObj(content->Owner()).GetComponent<ItemHelper>());
      }
    }
    // All rows go off first, so that a list of three after one of five leaves no stale rows four
    // and five.
    for (ItemHelper* row : rows) {
      if (row != nullptr) {
        row->Owner().SetActive(false);
      }
    }
    const engine::Handle<PopupHelper> self(this);
    // Both bounds are needed: without content or HelperObj there can be fewer rows than
    // invitations.
    for (std::size_t i = 0; i < helper.InviteList.size() && i < rows.size(); ++i) {
      if (ItemHelper* row = rows[i]) {
        row->Owner().SetActive(true);
        row->Set(helper.InviteList[i].Index);
        row->InviteCallback = [self](int idx) {
          if (PopupHelper* popup = self.Get()) {
            popup->InviteHelper(idx);
          }
        };
      }
    }
    // Puts the list back at its start and leaves the horizontal position alone.
    if (content != nullptr) {
      content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
    }
  } else {
    disposables.Add(root->HelperSystem().ResetTimeProperty.Subscribe([this](const int& seconds) {
      screen_texts::Set(
          RemainTimeText,
          Varnholt::LocalizeExtention::FillPlaceholders(
              remaintime_str,
              std::vector<std::string>{Varnholt::Utility::GetTimeStringFormattingShort(seconds)}));
    }));
    const engine::Handle<PopupHelper> self(this);
    disposables.Add(helper.InviteHelperProperty.Subscribe([self](const int& invited) {
      PopupHelper* popup = self.Get();
      GameRoot* live = GameRoot::Existing();
      // Only a negative value together with a cleared ResetTime means a new list; while the
      // cooldown still runs, the countdown stays.
      if (popup == nullptr || live == nullptr || invited >= 0 ||
          live->UserData().HelperData.ResetTime.Ticks() != 0) {
        return;
      }
      // A new list was drawn while the popup is open: it shows the list now.
      live->WaitEndFrameCallback([self] {
        if (PopupHelper* later = self.Get(); later != nullptr && later->IsOpen()) {
          later->ShowState();
        }
      });
    }));
  }
  // Sent on every ShowState, also when the countdown turns into the list: 0 for the list, 1 for
  // waiting.
  Send(*root,
       analytics_catalogue::HelperEnter(StageIndex(*root), Mission(*root), listReady ? 0 : 1));
}

void PopupHelper::InviteHelper(int idx) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || !IsOpen()) {
    return;
  }
  // Read before CreateHelper, so the event reports the list the player chose from even if the call
  // changes it.
  const int listCount = static_cast<int>(root->UserData().HelperData.InviteList.size());
  // A refused invitation sends no event and leaves the popup open.
  if (!root->HelperSystem().CreateHelper(idx)) {
    return;
  }
  const auto* helpers = UiTables::Table<Varnholt::Helper>();
  const auto* row = helpers != nullptr ? helpers->GetData(idx) : nullptr;
  Send(*root, analytics_catalogue::HelperSelect(StageIndex(*root), Mission(*root), listCount,
                                                row != nullptr ? row->tier() : 0));
  Hide();
}
