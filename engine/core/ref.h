#pragma once
// Weak references to scene objects and components: they read as null once the target is destroyed,
// so a field that outlives what it points at never dangles.
#include <memory>
#include <type_traits>

namespace eng {

class object;
class component;

namespace detail {
// Shared between a target and every reference to it; `target` is cleared when the target dies.
struct life {
  void* target = nullptr;
};

// Base of object and component: owns the life block, made on the first reference taken.
class ref_target {
 public:
  ref_target() = default;
  ref_target(const ref_target&) {}  // a copy is a new target: references are not copied with it
  ref_target& operator=(const ref_target&) { return *this; }
  ~ref_target() {
    if (life_) life_->target = nullptr;
  }
  const std::shared_ptr<life>& life_block(void* self) const {
    if (!life_) {
      life_ = std::make_shared<life>();
      life_->target = self;
    }
    return life_;
  }
  // Called when the target is torn down before its memory is freed.
  void kill_references() const {
    if (life_) life_->target = nullptr;
    life_.reset();
  }

 private:
  mutable std::shared_ptr<life> life_;
};
}  // namespace detail

// ref<object> or ref<some_component>: a nullable weak reference.
template <class T>
class ref {
 public:
  ref() = default;
  ref(std::nullptr_t) {}
  ref(T* p) { reset(p); }
  void reset(T* p = nullptr) {
    if (!p) {
      life_.reset();
      return;
    }
    if constexpr (std::is_same_v<T, object>) {
      life_ = p->life_block(static_cast<void*>(p));
    } else {
      life_ = p->life_block(static_cast<void*>(static_cast<component*>(p)));
    }
  }
  T* get() const {
    if (!life_ || !life_->target) return nullptr;
    if constexpr (std::is_same_v<T, object>) {
      return static_cast<object*>(life_->target);
    } else {
      return static_cast<T*>(static_cast<component*>(life_->target));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  ref& operator=(T* p) {
    reset(p);
    return *this;
  }

 private:
  std::shared_ptr<detail::life> life_;
};

}  // namespace eng
