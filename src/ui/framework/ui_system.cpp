/*
 * Loads screens and in-world widgets through the engine's assets, then shows, stacks, closes and
 * unloads them. An open looks its class up in cachedUIs_, loads it through CompleteOpen when there
 * is no instance, and ends in ShowStep, which sets layer, order and close hooks; a closing popup
 * comes back through ClosePopupBookkeeping. The entry is marked as loading before the request goes
 * out, so a repeated open does not start a second load. UnLoadUIAll raises generation_, and
 * whatever was requested under an older value is discarded on arrival. Screens are held through
 * handles, because they can be destroyed between two steps.
 */
#include "ui/framework/ui_system.h"

#include <algorithm>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/guarded.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "ui/framework/components/button_press_feel.h"

namespace Varnholt {
namespace {

// Runs a caller's callback; what it throws is logged and stays out of the frame loop.
template <class Call>
void RunCallback(std::string_view what, const std::string& className, Call&& call) {
  engine::detail::Guarded(what, className, std::forward<Call>(call));
}

// Compares literally: HUDType::All is no wildcard here and matches just the panels that list All
// among their groups.
bool ListsType(const std::vector<UIBase::HUDType>& types, UIBase::HUDType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// Only the reference is kept, so the runtime has to outlive the service.
UISystem::UISystem(engine::Runtime& runtime) : runtime_(runtime) {}

UISystem::~UISystem() = default;

// --- cache ---

UISystem::CacheEntry* UISystem::FindEntry(std::type_index type) {
  // A linear search by exact class. The result points into cachedUIs_, so it must not be used
  // after EraseEntry has removed that class.
  for (CacheEntry& entry : cachedUIs_) {
    if (entry.type == type) {
      return &entry;
    }
  }
  return nullptr;
}

const UISystem::CacheEntry* UISystem::FindEntry(std::type_index type) const {
  for (const CacheEntry& entry : cachedUIs_) {
    if (entry.type == type) {
      return &entry;
    }
  }
  return nullptr;
}

void UISystem::EraseEntry(std::type_index type) {
  std::erase_if(cachedUIs_, [type](const CacheEntry& entry) { return entry.type == type; });
}

// Null covers three cases: the class has no entry, its load is still on its way, or its instance
// has been destroyed.
UIBase* UISystem::CachedScreen(std::type_index type) const {
  const CacheEntry* entry = FindEntry(type);
  return entry != nullptr ? entry->instance.Get() : nullptr;
}

// The HUD flag wins when a class sets both flags. A world class gets no parent while there is no
// world canvas.
engine::SceneObject* UISystem::ParentFor(const UIPathAttribute& path) const {
  if (path.Hud()) {
    return HUDUIRootT();
  }
  if (path.World()) {
    engine::Canvas* canvas = WorldCanvas();
    return canvas != nullptr ? &canvas->Owner() : nullptr;
  }
  return UIRootT();
}

void UISystem::SetLockScreenActive(bool active) const {
  if (engine::SceneObject* lock = LockScreen.Get();
      lock != nullptr && lock->ActiveSelf() != active) {
    lock->SetActive(active);
  }
}

// --- opening ---

void UISystem::OpenScreen(const ScreenClass& cls, LoadCallback onLoad,
                          std::function<void()> onClose, bool caching, int targetEventStage) {
  // An entry is in one of three states: a live instance is shown again at once, a loading one ends
  // the call, and one with neither is stale and gets replaced.
  if (CacheEntry* entry = FindEntry(cls.type)) {
    if (entry->instance) {
      ShowStep(cls, onLoad, std::move(onClose), caching);
      return;
    }
    if (entry->loading) {
      return;  // the load on its way shows the screen; this call's callbacks are dropped
    }
    // The instance was destroyed behind the service's back: load a new one.
    EraseEntry(cls.type);
  }

  std::string address;
  engine::SceneObject* parent = nullptr;
  // A class that names an event address uses it for event stages; otherwise its path.
  if (cls.eventPath && targetEventStage > kFirstEventStage) {
    // Event screens go under the plain UI root; the hud and world flags belong to the class's
    // ordinary path and are not consulted here.
    address = FormatEventPath(cls.eventPath->Path(), targetEventStage);
    parent = UIRootT();
  } else if (cls.path) {
    address = std::string(cls.path->Path());
    parent = ParentFor(*cls.path);
  } else {
    engine::Log().error("UIBase::OpenUI don't find UIPathAttribute. plz attach them ({})",
                        cls.name);
    return;
  }

  // The entry must be listed before Instantiate is called: CompleteOpen discards an object whose
  // class has no loading entry, and a second open during the load recognizes it by this flag.
  cachedUIs_.push_back(CacheEntry{cls.type, &cls, {}, true});
  const std::uint64_t generation = generation_;
  // The parent can disappear while the load runs, so the callback holds a handle and resolves it
  // on arrival. cls is captured by reference and has to live at least as long as the load.
  engine::Handle<engine::SceneObject> parentHandle(parent);
  runtime_.GetAssets().Instantiate(
      address,
      [this, &cls, generation, address, parentHandle, onLoad = std::move(onLoad),
       onClose = std::move(onClose), caching](engine::Handle<engine::SceneObject> made) mutable {
        CompleteOpen(cls, std::move(made), generation, address, parentHandle.Get(), true,
                     std::move(onLoad), std::move(onClose), caching);
      },
      engine::OwnerRef(this));
}

void UISystem::CompleteOpen(const ScreenClass& cls, engine::Handle<engine::SceneObject> made,
                            std::uint64_t generation, const std::string& address,
                            engine::SceneObject* parent, bool show, LoadCallback onLoad,
                            std::function<void()> onClose, bool caching) {
  engine::Assets& assets = runtime_.GetAssets();
  // Example: a load requested at generation 3 that arrives after one UnLoadUIAll finds generation
  // 4, so its object is released and neither callback runs.
  if (generation != generation_) {
    // Everything was unloaded while this was on its way: the screen belongs to a gone floor.
    if (engine::SceneObject* object = made.Get()) {
      ReleaseOrDestroy(assets, *object);
    }
    return;
  }
  CacheEntry* entry = FindEntry(cls.type);
  // Nobody is waiting for this object any more: the entry was erased, or another instance has
  // already filled it. Keeping the object would leave it without an owner in the cache.
  if (entry == nullptr || !entry->loading) {
    if (engine::SceneObject* object = made.Get()) {
      ReleaseOrDestroy(assets, *object);
    }
    return;
  }
  engine::SceneObject* object = made.Get();
  if (object == nullptr) {
    // Forget the class, so a later open tries again instead of waiting for good.
    engine::Log().error("UIBase::OpenUI could not load '{}' for {}", address, cls.name);
    EraseEntry(cls.type);
    return;
  }
  object->SetParent(parent, false);
  // The loaded object has to carry the screen component of this class. Without it the object is
  // released and the entry erased, so that a later open can try again.
  UIBase* screen = cls.find(*object);
  if (screen == nullptr) {
    engine::Log().error("UIBase::OpenUI don't load uiBase type: {}", cls.name);
    ReleaseOrDestroy(assets, *object);
    EraseEntry(cls.type);
    return;
  }
  // The instance has to be stored before ShowStep, which finds the screen through the cache and
  // not through a parameter.
  entry->instance = screen;
  entry->loading = false;
  // A template may arrive active. It is switched off so that ShowStep's activation starts the
  // show, and so that a preloaded screen stays out of sight until it is opened.
  if (object->ActiveSelf()) {
    object->SetActive(false);
  }
  if (show) {
    ShowStep(cls, onLoad, std::move(onClose), caching);
  }
}

void UISystem::ShowStep(const ScreenClass& cls, const LoadCallback& onLoad,
                        std::function<void()> onClose, bool caching) {
  UIBase* screen = CachedScreen(cls.type);
  if (screen == nullptr) {
    engine::Log().error("UIBase::OpenUI don't load uiBase type: {}", cls.name);
    return;
  }
  screen->uiSystem_ = engine::Handle<UISystem>(this);
  engine::Handle<UISystem> self(this);
  // The lock goes up just for a screen that is not open yet. For one already open no new show
  // start can be counted on to take it down again.
  if (!screen->IsOpen()) {
    SetLockScreenActive(true);
  }
  // This hook has to be in place before Show and SetActive, because a screen without an animator
  // runs its whole show inside the activation.
  screen->OnUIShowBefore = [self] {
    if (UISystem* ui = self.Get()) {
      ui->SetLockScreenActive(false);
    }
  };
  screen->Show();
  screen->Owner().SetActive(true);

  engine::Canvas* canvas = screen->GetCanvas();
  const engine::Handle<UIBase> handle(screen);
  switch (screen->uiType) {
    case UIBaseType::Page:
      if (dynamic_cast<IScreenAction*>(screen) != nullptr) {
        screenActionList_.push_back(handle);
      }
      if (canvas != nullptr) {
        // A page sorts on its own layer, over the floor's in-world widgets ("InGame").
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(std::string(STR_SORTINGLAYER_PAGE));
        canvas->SetSortingOrder(START_PAGE_SORTING_NUMBER);
      }
      // The caller's onClose runs first, so it still finds the page among the screen action
      // panels. For popups the order is reversed: their bookkeeping is done before onClose.
      screen->OnUIHide = [self, handle, onClose = std::move(onClose)] {
        if (onClose) {
          onClose();
        }
        if (UISystem* ui = self.Get()) {
          auto& panels = ui->screenActionList_;
          const auto found = std::find(panels.begin(), panels.end(), handle);
          if (found != panels.end()) {
            panels.erase(found);
          }
        }
      };
      break;
    case UIBaseType::Top:
      if (canvas != nullptr) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(std::string(STR_SORTINGLAYER_TOP));
        canvas->SetSortingOrder(START_TOP_SORTING_NUMBER);
      }
      screen->OnUIHide = std::move(onClose);
      break;
    case UIBaseType::Popup: {
      if (canvas != nullptr) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(std::string(STR_SORTINGLAYER_POPUP));
      }
      // The popup has to be on the stack before the renumbering gives it an order, and its inner
      // canvases and particles follow last because their orders are offsets from the canvas. With
      // batchParticleOrder on, a canvas at 200 puts particles at 288.
      popups_.Push(*screen);
      calculatePopupSortingOrder();
      screen->ReOderParticleInUIBase();
      // A popup is kept for reuse only if both flags are true; if either is false it is destroyed
      // after its hide.
      if (!(cacheMode && caching)) {
        // The service's own step, apart from OnUIHideAfter: callers replace that hook, and a
        // destroy tied to it would be lost with it. Set again on a second show, run once.
        screen->serviceHideAfter_ = [object = screen->Owner().GetHandle()] {
          // Works on the object's handle alone, so it does not depend on the service being alive.
          // The handle is resolved again when the delay ends, since the object may be gone by
          // then.
          if (engine::SceneObject* closed = object.Get()) {
            closed->GetRuntime().GetTimers().After(
                kPopupDestroyDelay,
                [object] {
                  if (engine::SceneObject* gone = object.Get()) {
                    ReleaseOrDestroy(gone->GetRuntime().GetAssets(), *gone);
                  }
                },
                object);
          }
        };
      }
      // The back key is held off while the popup's show runs, so that it cannot close a popup that
      // is still appearing; OnUIShowAfter turns it on again.
      backButtonEnable = false;
      screen->OnUIShowAfter = [self] {
        if (UISystem* ui = self.Get()) {
          ui->backButtonEnable = true;
        }
      };
      if (screen->CurrentPhase() == UIBase::Phase::AtRest) {
        // The show already came to rest (no animator, or shown again while visible): the
        // hook would wait for an "Idle" that is not coming, and the back key with it.
        screen->OnUIShowAfter = nullptr;
        backButtonEnable = true;
      }
      const std::type_index type = cls.type;
      // If the service is gone by the time the popup closes, the bookkeeping is skipped but the
      // caller still gets its onClose.
      screen->OnUIHide = [self, handle, type, caching, onClose = std::move(onClose)] {
        if (UISystem* ui = self.Get()) {
          ui->ClosePopupBookkeeping(handle, type, caching, onClose);
        } else if (onClose) {
          onClose();
        }
      };
      break;
    }
    case UIBaseType::Ingame:
    default:
      screen->OnUIHide = std::move(onClose);
      break;
  }

  // Runs after the layer and order above, so a screen's own choice overrides them. The waiter and
  // onLoad come last and receive a screen that is sorted and has its close hooks, so they may
  // already close it.
  screen->CustomSortingOrder();
  if (LoadWaitUI && *LoadWaitUI == cls.type && OnLoadWait) {
    const std::function<void(UIBase*)> waiter = OnLoadWait;
    RunCallback("UI load waiter", cls.name, [&] { waiter(screen); });
    OnLoadWait = nullptr;
  }
  if (onLoad) {
    RunCallback("UI open callback", cls.name, [&] { onLoad(screen); });
  }
}

void UISystem::ClosePopupBookkeeping(engine::Handle<UIBase> popup, std::type_index type,
                                     bool caching, const std::function<void()>& onClose) {
  UIBase* screen = popup.Get();
  if (!(cacheMode && caching)) {
    const CacheEntry* entry = FindEntry(type);
    // By now the class may have a newer entry. One that is loading or holds another live instance
    // must survive; just the entry of this popup, or one whose instance is gone, is erased. A
    // later open then loads a new instance while this one is still fading out.
    if (entry != nullptr && (entry->instance == popup || !entry->instance) && !entry->loading) {
      EraseEntry(type);
    }
  }
  if (screen != nullptr) {
    if (engine::Canvas* canvas = screen->GetCanvas()) {
      canvas->SetSortingOrder(0);
      // Its inner canvases go down with it, or they stay over the popups that move down.
      screen->ReOderParticleInUIBase();
    }
  }
  // The order matters: the popup must be off the stack before the rest are renumbered and before
  // calculateHUDAction asks whether the stack is empty. onClose comes last and sees the finished
  // state.
  popups_.Remove(screen);
  calculatePopupSortingOrder();
  calculateHUDAction();
  if (onClose) {
    onClose();
  }
}

// Returns an existing instance at once, even a hidden one, and then does not run the callback.
// Otherwise the callback is kept for the class's next ShowStep. There is one slot, so a later call
// replaces an earlier waiter.
UIBase* UISystem::WaitForScreen(const ScreenClass& cls, std::function<void(UIBase*)> onLoadWait) {
  if (const CacheEntry* entry = FindEntry(cls.type)) {
    UIBase* screen = entry->instance.Get();
    if (screen != nullptr || !onLoadWait) {
      return screen;
    }
  } else if (!onLoadWait) {
    return nullptr;
  }
  LoadWaitUI = cls.type;
  OnLoadWait = std::move(onLoadWait);
  return nullptr;
}

// Loads by the ordinary path only, so a class that names just an event address is ignored, as is
// one that already has an entry.
void UISystem::PreLoadScreen(const ScreenClass& cls) {
  if (!cls.path || FindEntry(cls.type) != nullptr) {
    return;
  }
  cachedUIs_.push_back(CacheEntry{cls.type, &cls, {}, true});
  const std::uint64_t generation = generation_;
  const std::string address(cls.path->Path());
  engine::Handle<engine::SceneObject> parent(ParentFor(*cls.path));
  runtime_.GetAssets().Instantiate(
      address,
      [this, &cls, generation, address, parent](engine::Handle<engine::SceneObject> made) {
        CompleteOpen(cls, std::move(made), generation, address, parent.Get(), false, {}, {}, true);
      },
      engine::OwnerRef(this));
}

void UISystem::UnLoadUIAll() {
  // Raised first, so that loads still on their way are recognized as outdated when they arrive.
  ++generation_;
  engine::Assets& assets = runtime_.GetAssets();
  for (const CacheEntry& entry : cachedUIs_) {
    if (UIBase* screen = entry.instance.Get()) {
      ReleaseOrDestroy(assets, screen->Owner());
    }
  }
  cachedUIs_.clear();
  floating_.ReleaseAll(assets);
  popups_.Clear();
  screenActionList_.clear();
}

std::vector<engine::SceneObject*> UISystem::GetOpendedUI() const {
  std::vector<engine::SceneObject*> opened;
  for (const CacheEntry& entry : cachedUIs_) {
    // Goes by the root's active flag and not by IsOpen, so a screen still playing its hide
    // animation is included.
    if (UIBase* screen = entry.instance.Get(); screen != nullptr && screen->Owner().ActiveSelf()) {
      opened.push_back(&screen->Owner());
    }
  }
  return opened;
}

// Switches the roots off directly instead of calling Hide, so no hide animation plays.
void UISystem::AllUIHide() {
  CheatHide = true;
  for (const CacheEntry& entry : cachedUIs_) {
    if (UIBase* screen = entry.instance.Get()) {
      screen->Owner().SetActive(false);
    }
  }
}

void UISystem::AllUIShow() {
  CheatHide = false;
  for (const CacheEntry& entry : cachedUIs_) {
    UIBase* screen = entry.instance.Get();
    if (screen == nullptr) {
      continue;
    }
    // Popups and top layers stay off, as do roots with "Loading" in their name; the search is
    // case-sensitive.
    const bool pageLike =
        screen->uiType == UIBaseType::Ingame || screen->uiType == UIBaseType::Page;
    if (pageLike && screen->Owner().Name().find("Loading") == std::string::npos) {
      screen->Owner().SetActive(true);
    }
  }
}

// --- popup stack, back key, screen actions ---

void UISystem::calculatePopupSortingOrder() {
  popups_.Renumber();
}

void UISystem::calculateHUDAction() {
  // The HUD returns to its resting state, slid in and not raised, only when the last popup has
  // left the stack. With two popups open, closing one changes nothing here.
  if (popups_.Empty()) {
    ScreenAction(true, UIBase::HUDType::All);
    ScreenTopOn(false, UIBase::HUDType::All);
  }
}

void UISystem::ClosePopupAll() {
  // A copy: every hide changes the stack.
  for (const engine::Handle<UIBase>& entry : popups_.Closable()) {
    UIBase* popup = entry.Get();
    if (popup == nullptr) {
      continue;
    }
    // Hide can lead to ClosePopupBookkeeping, which removes the same popup again, so Remove has to
    // accept one that is no longer on the stack.
    popups_.Remove(popup);
    popup->Hide();
  }
}

void UISystem::ClosePopupBackBtn() {
  if (!backButtonEnable || popups_.Empty()) {
    return;
  }
  UIBase* newest = popups_.Last();
  // A popup with DontCloseInteraction set stays open, and the popups under it are not tried
  // instead.
  if (newest != nullptr && !newest->DontCloseInteraction) {
    newest->Hide();
  }
}

void UISystem::HandleBackKey() {
  if (isTutorialActive && isTutorialActive("")) {
    return;
  }
  // An open popup uses up the key even when ClosePopupBackBtn declines to close it, so the exit
  // message does not appear over a popup.
  if (GetOpenPopupLastUI() != nullptr) {
    ClosePopupBackBtn();
  } else if (openExitMessage) {
    openExitMessage();
  }
}

void UISystem::ScreenAction(bool value, UIBase::HUDType type) {
  // Iterates over a copy, because a panel's reaction may close a page, and closing a page erases
  // its handle from screenActionList_.
  const std::vector<engine::Handle<UIBase>> panels = screenActionList_;
  for (const engine::Handle<UIBase>& entry : panels) {
    auto* panel = dynamic_cast<IScreenAction*>(entry.Get());
    if (panel != nullptr && ListsType(panel->HudType(), type)) {
      panel->ScreenAction(value);
    }
  }
}

void UISystem::ScreenTopOn(bool value, UIBase::HUDType type) {
  const std::vector<engine::Handle<UIBase>> panels = screenActionList_;
  for (const engine::Handle<UIBase>& entry : panels) {
    auto* panel = dynamic_cast<IScreenAction*>(entry.Get());
    if (panel != nullptr && ListsType(panel->HudType(), type)) {
      panel->ScreenTopOn(value);
    }
  }
}

bool UISystem::IsScreenAction(UIBase::HUDType type) const {
  for (const engine::Handle<UIBase>& entry : screenActionList_) {
    const auto* panel = dynamic_cast<const IScreenAction*>(entry.Get());
    if (panel != nullptr && ListsType(panel->HudType(), type)) {
      // The first live panel that lists the group answers for the whole group; later panels are
      // not asked.
      return panel->IsScreenAction();
    }
  }
  return false;
}

bool UISystem::IsScreenTopOn(UIBase::HUDType type) const {
  for (const engine::Handle<UIBase>& entry : screenActionList_) {
    const auto* panel = dynamic_cast<const IScreenAction*>(entry.Get());
    if (panel != nullptr && ListsType(panel->HudType(), type)) {
      return panel->IsScreenTopOn();
    }
  }
  return false;
}

bool UISystem::IsClear() const {
  // Looks at widgets, stacked popups and action panels, not at cachedUIs_, so hidden or still
  // loading screens do not prevent a true result.
  return floating_.Empty() && popups_.Empty() && screenActionList_.empty();
}

// --- language refresh ---

void UISystem::AddLocalizeRefresh(ILocalizeRefresh* refresher) {
  if (refresher == nullptr) {
    return;
  }
  const bool listed =
      std::any_of(refreshComponents_.begin(), refreshComponents_.end(),
                  [refresher](const Refresher& r) { return r.refresher == refresher; });
  if (listed) {
    return;
  }
  std::shared_ptr<engine::LifeToken> life;
  // A refresher that is also Trackable brings a life token, which lets RefreshComponentList skip
  // it after its death. One without a token counts as alive while it is listed, so it must be
  // removed before it is destroyed.
  if (const auto* tracked = dynamic_cast<const engine::Trackable*>(refresher)) {
    life = tracked->Token();
  }
  refreshComponents_.push_back(Refresher{refresher, std::move(life)});
}

void UISystem::RemoveLocalizeRefresh(ILocalizeRefresh* refresher) {
  std::erase_if(refreshComponents_,
                [refresher](const Refresher& r) { return r.refresher == refresher; });
}

std::vector<ILocalizeRefresh*> UISystem::RefreshComponentList() const {
  std::vector<ILocalizeRefresh*> live;
  for (const Refresher& r : refreshComponents_) {
    if (!r.life || r.life->alive) {
      live.push_back(r.refresher);
    }
  }
  return live;
}

// --- in-world widgets ---

void UISystem::LoadWidget(const WidgetClass& cls, WidgetCallback onSuccess) {
  if (!cls.path) {
    return;  // a widget class without an address loads nothing
  }
  // Unlike screens, widgets are not cached by class: each call requests another object, and
  // several loads of one class may run side by side.
  const std::uint64_t generation = generation_;
  runtime_.GetAssets().Instantiate(
      std::string(cls.path->Path()),
      [this, &cls, generation,
       onSuccess = std::move(onSuccess)](engine::Handle<engine::SceneObject> made) {
        CompleteWidget(cls, std::move(made), generation, onSuccess);
      },
      engine::OwnerRef(this));
}

void UISystem::CompleteWidget(const WidgetClass& cls, engine::Handle<engine::SceneObject> made,
                              std::uint64_t generation, const WidgetCallback& onSuccess) {
  engine::SceneObject* object = made.Get();
  if (object == nullptr) {
    return;  // the loader logged the unknown address
  }
  engine::Assets& assets = runtime_.GetAssets();
  if (generation != generation_) {
    // The floor that asked is gone; so may be the owner the callback would reach.
    ReleaseOrDestroy(assets, *object);
    return;
  }
  // Checked before the container is created, so a wrong template leaves no empty container behind.
  if (!cls.carries(*object)) {
    engine::Log().error("UISystem::LoadFloatingUI: the template of {} has no such component",
                        cls.name);
    ReleaseOrDestroy(assets, *object);
    return;
  }
  // Widgets of one class share a container, made when the first of them arrives. Depths are
  // recomputed only then, because another widget in an existing container does not change the
  // ranking.
  engine::SceneObject* container = Container(cls.type);
  if (container == nullptr) {
    engine::Canvas* canvas = WorldCanvas();
    container = &floating_.Create(cls.type, cls.name, cls.depth, runtime_,
                                  canvas != nullptr ? &canvas->Owner() : nullptr);
    UpdateFloatingUIDepth();
  }
  object->SetParent(container, false);
  // Done before onSuccess, so the callback receives a widget that is already in its container with
  // its buttons prepared.
  ButtonPressFeel::AttachAll(*object);
  if (onSuccess) {
    RunCallback("floating UI load callback", cls.name, [&] { onSuccess(*object); });
  }
}

void UISystem::SetFloatingUIActiveAll(bool value) {
  floating_.SetActiveAll(value);
}

void UISystem::UpdateFloatingUIDepth() {
  floating_.UpdateDepth([this](std::type_index type) { return floating_.DepthOf(type); });
}

}  // namespace Varnholt
