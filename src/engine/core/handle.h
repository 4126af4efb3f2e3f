#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an object and every handle to it; the object clears it when it goes away, so a
// handle never has to trust a pointer it cannot check.
struct LifeToken {
  bool alive = true;
};

// Base of everything a handle can point at (scene objects and components).
class Trackable {
 public:
  Trackable() : token_(std::make_shared<LifeToken>()) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  ~Trackable() { token_->alive = false; }
  // Called before teardown begins, so handles read empty while destructors run.
  void MarkDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// A non-owning reference to a scene object or component that reads as empty once its target
// is destroyed. Main thread only.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: an empty handle reads like a null pointer
  Handle(T* target) {        // NOLINT: handles are made from the objects they point at
    if (target != nullptr) {
      target_ = target;
      token_ = target->Token();
    }
  }

  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(
      const Handle<U>& other) {  // NOLINT: derived-to-base, as with pointers
    if (U* p = other.Get()) {
      target_ = p;
      token_ = other.token_;
    }
  }

  T* Get() const { return token_ && token_->alive ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Expired() const { return Get() == nullptr; }
  void Reset() {
    target_ = nullptr;
    token_.reset();
  }

  // Checked downcast; empty when the target is gone or of another type.
  template <class U>
  Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(Get()));
  }

  template <class U>
  bool operator==(const Handle<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Handle;
  friend class OwnerRef;

  T* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// Type-erased "owner" of a request or callback. Empty means "no owner": the request always
// runs. An owner given as a handle that is (or becomes) empty cancels the request.
class OwnerRef {
 public:
  OwnerRef() = default;
  template <class T>
  OwnerRef(const Handle<T>& owner)  // NOLINT: any handle can name an owner
      : bound_(true), token_(owner.Get() != nullptr ? owner.token_ : nullptr) {}
  template <class T>
  requires std::is_base_of_v<Trackable, T> OwnerRef(T* owner)  // NOLINT
      : bound_(true), token_(owner != nullptr ? owner->Token() : nullptr) {}

  bool IsBound() const { return bound_; }
  bool Expired() const { return bound_ && !(token_ && token_->alive); }

 private:
  bool bound_ = false;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
