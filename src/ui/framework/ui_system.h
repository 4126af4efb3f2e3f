#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "ui/framework/floating_containers.h"
#include "ui/framework/popup_stack.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace Varnholt {

// The one service through which every screen is opened, found, closed and unloaded, and
// through which the in-world widgets are loaded into their containers. A screen is named by
// its class: the class's UIPath gives the address of its template. One instance per class is
// kept until UnLoadUIAll (popups outside the cache mode leave when they close).
class UISystem : public engine::Trackable {
 public:
  static constexpr std::string_view STR_SORTINGLAYER_PAGE = "Page";
  static constexpr std::string_view STR_SORTINGLAYER_POPUP = "Popup";
  static constexpr std::string_view STR_SORTINGLAYER_TOP = "Top";
  static constexpr int START_PAGE_SORTING_NUMBER = 100;
  static constexpr int START_POPUP_SORTING_NUMBER = PopupStack::kFirstOrder;
  static constexpr int START_TOP_SORTING_NUMBER = 20000;
  // Outside the cache mode a closed popup's object goes this long after its hide ended.
  static constexpr float kPopupDestroyDelay = 3.0f;
  // Event addresses are used only for event stage numbers above this.
  static constexpr int kFirstEventStage = 10000;

  using DeleGetDepth = std::function<int(std::type_index)>;

  explicit UISystem(engine::Runtime& runtime);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // --- state ---
  bool CheatHide = false;
  // Full-screen input blocker, up while a screen is coming up.
  engine::Handle<engine::SceneObject> LockScreen;
  // Popups stay cached after closing.
  bool cacheMode = true;
  // The single waiter of GetUI and the class it waits for.
  std::optional<std::type_index> LoadWaitUI;
  std::function<void(UIBase*)> OnLoadWait;
  bool backButtonEnable = true;

  // --- hooks the game root wires (each may stay empty) ---
  // Whether a tutorial runs; an empty key asks for any tutorial.
  std::function<bool(std::string_view key)> isTutorialActive;
  // Opens the exit message when the back key finds no popup to close.
  std::function<void()> openExitMessage;
  // Switches the play mode's world camera (full-screen pages turn it off).
  std::function<void(bool active)> setWorldCameraActive;

  // --- roots ---
  engine::SceneObject* UIRootT() const { return uiRoot_.Get(); }
  void SetUIRootT(engine::SceneObject* root) { uiRoot_ = root; }
  engine::SceneObject* HUDUIRootT() const { return hudRoot_.Get(); }
  void SetHUDUIRootT(engine::SceneObject* root) { hudRoot_ = root; }
  engine::Canvas* WorldCanvas() const { return worldCanvas_.Get(); }
  void SetWorldCanvasT(engine::Canvas* canvas) { worldCanvas_ = canvas; }
  void SetMainUI(engine::SceneObject* root) { SetUIRootT(root); }
  void SetHudUI(engine::SceneObject* root) { SetHUDUIRootT(root); }
  void SetWorldCanvas(engine::Canvas* canvas) { SetWorldCanvasT(canvas); }
  void SetCacheType(bool value) { cacheMode = value; }

  // --- screens ---
  // Shows T's cached screen at once, or loads it and shows it on a later frame. While T is
  // loading further opens are dropped with their callbacks.
  template <class T>
  void OpenUI(std::function<void(T*)> OnLoad = {}, std::function<void()> OnClose = {},
              bool caching = true, int targetEventStage = -1);
  // T's screen when it is cached. With a waiter and no screen yet, the waiter (replacing any
  // earlier one) is called with the screen at T's next show.
  template <class T>
  T* GetUI(std::function<void(UIBase*)> onLoadWait = {});
  template <class T>
  void CloseUI();
  // Loads T's screen into the cache, inactive, without showing it.
  template <class T>
  void PreLoadUI();
  // Releases every cached screen and widget and empties the popup and panel lists. No hook
  // or close action runs; loads still on their way are dropped when they arrive.
  void UnLoadUIAll();
  std::vector<engine::SceneObject*> GetOpendedUI() const;
  void AllUIHide();
  void AllUIShow();
  template <class T, class T2>
  void FrontUIbyUI();
  template <class T>
  void RecoveryUIOrder();

  // --- popup stack, back key, screen actions ---
  void calculatePopupSortingOrder();
  void calculateHUDAction();
  int GetOpenPopupCount() const { return popups_.Count(); }
  UIBase* GetOpenPopupLastUI() const { return popups_.Last(); }
  const std::vector<engine::Handle<UIBase>>& OpenPopups() const { return popups_.Entries(); }
  void ClosePopupAll();
  void ClosePopupBackBtn();
  // The game root's back-key step: nothing while a tutorial runs; otherwise the newest popup
  // closes when it may, and with no popup open the exit message opens.
  void HandleBackKey();
  void ScreenAction(bool value, UIBase::HUDType type);
  void ScreenTopOn(bool value, UIBase::HUDType type);
  bool IsScreenAction(UIBase::HUDType type) const;
  bool IsScreenTopOn(UIBase::HUDType type) const;
  std::size_t ScreenActionCount() const { return screenActionList_.size(); }
  bool IsClear() const;

  // --- language refresh ---
  void AddLocalizeRefresh(ILocalizeRefresh* refresher);
  void RemoveLocalizeRefresh(ILocalizeRefresh* refresher);
  // The registered refreshers that still exist, in registration order.
  std::vector<ILocalizeRefresh*> RefreshComponentList() const;

  // --- in-world widgets ---
  // With caching and a container that has a widget: that widget again, container moved on
  // top. Otherwise a new widget, the last child of T's container.
  template <class T>
  void LoadFloatingUI(std::function<void(T*)> onSuccess = {}, bool caching = false);
  template <class T>
  engine::SceneObject* GetFloatingUI() const;
  template <class T>
  void FloatingUILastDepth();
  template <class T>
  void FloatingUIFirstDepth();
  template <class T>
  void SetFloatingUIActive(bool value);
  template <class T>
  void SetFloatingUITargetActive(bool value, int exceptchild);
  template <class T>
  void SetFloatingUITargetAniHide(int exceptchild);
  void SetFloatingUIActiveAll(bool value);
  void UpdateFloatingUIDepth();
  int FloatingContainerCount() const { return static_cast<int>(floating_.Count()); }

 private:
  // What the service needs of a screen class, made once per class.
  struct ScreenClass {
    std::type_index type;
    std::string name;
    std::optional<UIPathAttribute> path;
    std::optional<UIEventPathAttribute> eventPath;
    UIBase* (*find)(engine::SceneObject&);
  };
  struct WidgetClass {
    std::type_index type;
    std::string name;
    std::optional<UIPathAttribute> path;
    int depth;
    bool (*carries)(engine::SceneObject&);
  };
  struct CacheEntry {
    std::type_index type;
    const ScreenClass* cls;
    engine::Handle<UIBase> instance;
    bool loading = false;
  };
  using LoadCallback = std::function<void(UIBase*)>;
  using WidgetCallback = std::function<void(engine::SceneObject&)>;

  template <class T>
  static const ScreenClass& ScreenClassOf();
  template <class T>
  static const WidgetClass& WidgetClassOf();

  CacheEntry* FindEntry(std::type_index type);
  const CacheEntry* FindEntry(std::type_index type) const;
  void EraseEntry(std::type_index type);
  UIBase* CachedScreen(std::type_index type) const;

  void OpenScreen(const ScreenClass& cls, LoadCallback onLoad, std::function<void()> onClose,
                  bool caching, int targetEventStage);
  void CompleteOpen(const ScreenClass& cls, engine::Handle<engine::SceneObject> made,
                    std::uint64_t generation, const std::string& address,
                    engine::SceneObject* parent, bool show, LoadCallback onLoad,
                    std::function<void()> onClose, bool caching);
  void ShowStep(const ScreenClass& cls, const LoadCallback& onLoad, std::function<void()> onClose,
                bool caching);
  void ClosePopupBookkeeping(engine::Handle<UIBase> popup, std::type_index type, bool caching,
                             const std::function<void()>& onClose);
  UIBase* WaitForScreen(const ScreenClass& cls, std::function<void(UIBase*)> onLoadWait);
  void PreLoadScreen(const ScreenClass& cls);
  engine::SceneObject* ParentFor(const UIPathAttribute& path) const;
  void SetLockScreenActive(bool active) const;

  void LoadWidget(const WidgetClass& cls, WidgetCallback onSuccess);
  void CompleteWidget(const WidgetClass& cls, engine::Handle<engine::SceneObject> made,
                      std::uint64_t generation, const WidgetCallback& onSuccess);
  engine::SceneObject* Container(std::type_index type) const { return floating_.Find(type); }

  engine::Runtime& runtime_;
  engine::Handle<engine::SceneObject> uiRoot_;
  engine::Handle<engine::SceneObject> hudRoot_;
  engine::Handle<engine::Canvas> worldCanvas_;
  std::vector<CacheEntry> cachedUIs_;
  FloatingContainers floating_;
  PopupStack popups_;
  std::vector<engine::Handle<UIBase>> screenActionList_;
  struct Refresher {
    ILocalizeRefresh* refresher;
    std::shared_ptr<engine::LifeToken> life;  // empty for a refresher the engine does not track
  };
  std::vector<Refresher> refreshComponents_;
  // Counts the unloads, so a load that arrives after one knows it belongs to a gone floor.
  std::uint64_t generation_ = 0;
};

// --- templates ---

template <class T>
const UISystem::ScreenClass& UISystem::ScreenClassOf() {
  static_assert(std::is_base_of_v<UIBase, T>, "screens derive from Varnholt::UIBase");
  static const ScreenClass cls{
      std::type_index(typeid(T)), ClassName(typeid(T)), FindUIPathAttribute<T>(),
      FindUIEventPathAttribute<T>(),
      [](engine::SceneObject& object) -> UIBase* { return object.GetComponent<T>(); }};
  return cls;
}

template <class T>
const UISystem::WidgetClass& UISystem::WidgetClassOf() {
  static_assert(std::is_base_of_v<IFloatingUI, T>, "widgets implement Varnholt::IFloatingUI");
  static const WidgetClass cls{
      std::type_index(typeid(T)), ClassName(typeid(T)), FindUIPathAttribute<T>(),
      FloatingDepthOf<T>(),
      [](engine::SceneObject& object) { return object.GetComponent<T>() != nullptr; }};
  return cls;
}

template <class T>
void UISystem::OpenUI(std::function<void(T*)> OnLoad, std::function<void()> OnClose, bool caching,
                      int targetEventStage) {
  LoadCallback onLoad;
  if (OnLoad) {
    onLoad = [OnLoad = std::move(OnLoad)](UIBase* screen) { OnLoad(static_cast<T*>(screen)); };
  }
  OpenScreen(ScreenClassOf<T>(), std::move(onLoad), std::move(OnClose), caching, targetEventStage);
}

template <class T>
T* UISystem::GetUI(std::function<void(UIBase*)> onLoadWait) {
  return static_cast<T*>(WaitForScreen(ScreenClassOf<T>(), std::move(onLoadWait)));
}

template <class T>
void UISystem::CloseUI() {
  if (T* screen = GetUI<T>()) {
    screen->Hide();
  }
}

template <class T>
void UISystem::PreLoadUI() {
  PreLoadScreen(ScreenClassOf<T>());
}

template <class T, class T2>
void UISystem::FrontUIbyUI() {
  UIBase* front = CachedScreen(std::type_index(typeid(T)));
  UIBase* behind = CachedScreen(std::type_index(typeid(T2)));
  if (front == nullptr || behind == nullptr) {
    return;
  }
  front->SaveOringSortingData();
  engine::Canvas* frontCanvas = front->GetCanvas();
  const engine::Canvas* behindCanvas = behind->GetCanvas();
  if (frontCanvas != nullptr && behindCanvas != nullptr) {
    // 99 over the other screen: over it, but under anything sorted a full step above it.
    constexpr int kFrontOffset = 99;
    frontCanvas->SetSortingLayerName(behindCanvas->SortingLayerName());
    frontCanvas->SetSortingOrder(behindCanvas->SortingOrder() + kFrontOffset);
  }
}

template <class T>
void UISystem::RecoveryUIOrder() {
  if (UIBase* screen = CachedScreen(std::type_index(typeid(T)))) {
    screen->RecoverySortingData();
  }
}

template <class T>
void UISystem::LoadFloatingUI(std::function<void(T*)> onSuccess, bool caching) {
  const WidgetClass& cls = WidgetClassOf<T>();
  if (caching) {
    engine::SceneObject* container = Container(cls.type);
    if (container != nullptr && container->ChildCount() > 0) {
      container->SetAsLastSibling();
      if (onSuccess) {
        if (T* widget = container->Child(0).GetComponent<T>()) {
          onSuccess(widget);
        }
      }
      return;
    }
  }
  WidgetCallback done;
  if (onSuccess) {
    done = [onSuccess = std::move(onSuccess)](engine::SceneObject& object) {
      onSuccess(object.GetComponent<T>());
    };
  }
  LoadWidget(cls, std::move(done));
}

template <class T>
engine::SceneObject* UISystem::GetFloatingUI() const {
  engine::SceneObject* container = Container(std::type_index(typeid(T)));
  return container != nullptr && container->ChildCount() > 0 ? &container->Child(0) : nullptr;
}

template <class T>
void UISystem::FloatingUILastDepth() {
  if (engine::SceneObject* container = Container(std::type_index(typeid(T)))) {
    container->SetAsLastSibling();
  }
}

template <class T>
void UISystem::FloatingUIFirstDepth() {
  if (engine::SceneObject* container = Container(std::type_index(typeid(T)))) {
    container->SetAsFirstSibling();
  }
}

template <class T>
void UISystem::SetFloatingUIActive(bool value) {
  engine::SceneObject* container = Container(std::type_index(typeid(T)));
  if (container != nullptr && container->ActiveSelf() != value) {
    container->SetActive(value);
  }
}

template <class T>
void UISystem::SetFloatingUITargetActive(bool value, int exceptchild) {
  engine::SceneObject* container = Container(std::type_index(typeid(T)));
  if (container == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < container->ChildCount(); ++i) {
    engine::SceneObject& child = container->Child(i);
    if (static_cast<int>(i) != exceptchild && child.ActiveSelf() != value) {
      child.SetActive(value);
    }
  }
}

template <class T>
void UISystem::SetFloatingUITargetAniHide(int exceptchild) {
  engine::SceneObject* container = Container(std::type_index(typeid(T)));
  if (container == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < container->ChildCount(); ++i) {
    if (static_cast<int>(i) == exceptchild) {
      continue;
    }
    if (T* widget = container->Child(i).GetComponent<T>()) {
      static_cast<IFloatingUI*>(widget)->Hide();
    }
  }
}

}  // namespace Varnholt
