// Object model: the owning component tree and the pointer list.
#pragma once

#include <string>
#include <vector>

#include "Types.h"

class TObject {
 public:
  virtual ~TObject() = default;
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

class TPersistent : public TObject {};

// A component owns the components created with it as owner and frees them,
// last created first, when it is freed itself.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<size_t>(i)); }
  TComponent* FindComponent(const std::string& name) const;

 protected:
  // Frees every owned component now, last created first. Windowed controls
  // call it before their own window goes, so children never outlive it.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* c) { components_.push_back(c); }
  void RemoveComponent(TComponent* c);

  TComponent* owner_ = nullptr;
  std::string name_;
  int tag_ = 0;
  std::vector<TComponent*> components_;
};

// An untyped pointer list with virtual Clear, as the picker's cell list extends it.
class TList : public TObject {
 public:
  ~TList() override;
  int Count() const { return static_cast<int>(items_.size()); }
  void* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  void* operator[](int i) const { return Items(i); }
  int Add(void* p) { items_.push_back(p); return Count() - 1; }
  void Delete(int i) { items_.erase(items_.begin() + i); }
  int IndexOf(const void* p) const;
  void* Last() const { return items_.empty() ? nullptr : items_.back(); }
  virtual void Clear() { items_.clear(); }

 private:
  std::vector<void*> items_;
};
