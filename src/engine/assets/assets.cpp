/*
 * Turns addresses into object trees and shared data objects, and relative paths into file
 * contents. Loads are queued with a ready frame one past the current one; Progress takes them from
 * the front, drops those whose requester has expired and completes the rest through the template
 * or the data path. Both paths still call back when they fail, with an empty handle or null.
 * Finished trees are remembered by handle so that Release can refuse objects made elsewhere.
 * ReadAssetFile stands apart from the queue and answers at once.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/guarded.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/file_io.h"
#include "engine/log/log.h"

namespace engine {

namespace detail {

// The owner is dereferenced unchecked, so the task must still have one when this is called.
Assets& AssetsOfRoutine(const RoutineTask& task) {
  return task.owner->GetRuntime().GetAssets();
}

OwnerRef OwnerOfRoutine(const RoutineTask& task) {
  return OwnerRef(task.owner);
}

}  // namespace detail

namespace {

// The largest content file is a table of a few hundred kilobytes; far past this is not ours.
constexpr std::size_t kMaxAssetFileBytes = 64 * 1024 * 1024;

}  // namespace

Assets::Assets(Runtime& runtime) : runtime_(runtime) {}

Assets::~Assets() = default;

void Assets::RegisterTemplate(std::string address, TemplateBuilder builder) {
  // A second registration replaces the builder. Queued requests look theirs up only on completion,
  // so they get the new one too.
  templates_[std::move(address)] = std::move(builder);
}

bool Assets::HasTemplate(std::string_view address) const {
  return templates_.find(std::string(address)) != templates_.end();
}

void Assets::UnregisterTemplate(std::string_view address) {
  // Requests already queued for this address fail as well, because the lookup happens when they
  // complete.
  templates_.erase(std::string(address));
}

void Assets::Instantiate(std::string address, InstantiateCallback done, OwnerRef requester) {
  Request request;
  request.address = std::move(address);
  request.instantiated = std::move(done);
  request.requester = std::move(requester);
  // Asked for in frame 10, this is ready in frame 11. Every request uses the same offset, which
  // keeps the queue ordered by readyFrame and lets Progress look only at the front.
  request.readyFrame = runtime_.GetTime().frameCount + 1;
  requests_.push_back(std::move(request));
}

void Assets::Instantiate(std::string address, Handle<SceneObject> parent, InstantiateCallback done,
                         OwnerRef requester) {
  Request request;
  request.address = std::move(address);
  // Tells a parent that was given and has since gone from no parent at all; by completion both are
  // just an empty handle. A handle that is empty from the start therefore fails instead of making
  // a root.
  request.hasParent = true;
  request.parent = std::move(parent);
  request.instantiated = std::move(done);
  request.requester = std::move(requester);
  request.readyFrame = runtime_.GetTime().frameCount + 1;
  requests_.push_back(std::move(request));
}

void Assets::RegisterDataErased(std::string address, std::type_index type,
                                std::function<std::shared_ptr<void>()> factory) {
  // Replacing the whole entry also drops the cached object, so the next load runs the new factory.
  // Holders of the old object keep it alive through their own pointers.
  data_.insert_or_assign(std::move(address), DataEntry{type, std::move(factory), nullptr});
}

void Assets::LoadDataErased(std::string address, std::type_index type,
                            std::function<void(std::shared_ptr<void>)> done, OwnerRef requester) {
  Request request;
  request.address = std::move(address);
  request.isData = true;
  request.type = type;
  request.loaded = std::move(done);
  request.requester = std::move(requester);
  request.readyFrame = runtime_.GetTime().frameCount + 1;
  requests_.push_back(std::move(request));
}

void Assets::Progress() {
  // Requests made while these complete wait for the next frame, so one is never completed
  // inside the call that made it.
  const std::int64_t frame = runtime_.GetTime().frameCount;
  while (!requests_.empty() && requests_.front().readyFrame <= frame) {
    Request request = std::move(requests_.front());
    // Off the queue before its callback runs, so the callback can append requests while this one
    // is being completed.
    requests_.pop_front();
    if (request.requester.Expired()) {
      continue;  // whoever asked is gone: nobody to build for or to call
    }
    if (request.isData) {
      CompleteData(request);
    } else {
      CompleteInstantiate(request);
    }
  }
  // Forgets instances destroyed by other means, so the list does not grow over a long run.
  std::erase_if(instances_, [](const Handle<SceneObject>& instance) { return !instance; });
}

void Assets::CompleteInstantiate(Request& request) {
  Handle<SceneObject> made;
  const auto found = templates_.find(request.address);
  if (found == templates_.end()) {
    Log().error("no template at address '{}'", request.address);
  } else if (request.hasParent && !request.parent) {
    Log().warn("instantiating '{}' skipped: its parent is gone", request.address);
  } else {
    // Stays open through the builder and the failure handling, and closes before the completion
    // callback is called.
    Runtime::BuildScope building(runtime_);
    SceneObject& root = runtime_.CreateObject(request.address, request.parent.Get());
    made = root.GetHandle();
    try {
      found->second(root);
      // Recorded only once the builder has returned, so a tree that failed to build is never one
      // Release accepts.
      instances_.push_back(made);
    } catch (const std::exception& error) {
      Log().error("template '{}' failed to build: {}", request.address, error.what());
      // A half-built tree never comes alive: inactive, so no lifecycle call reaches it.
      root.SetActive(false);
      runtime_.Destroy(root);
      // The callback must see a failure, even though the object has only just been handed over for
      // destruction.
      made.Reset();
    }
  }
  if (request.instantiated) {
    detail::Guarded("instantiate completion", request.address, [&] { request.instantiated(made); });
  }
}

void Assets::CompleteData(Request& request) {
  std::shared_ptr<void> loaded = LoadData(request.address, request.type);
  if (request.loaded) {
    detail::Guarded("data asset completion", request.address,
                    [&] { request.loaded(std::move(loaded)); });
  }
}

std::shared_ptr<void> Assets::LoadData(const std::string& address, std::type_index type) {
  const auto found = data_.find(address);
  if (found == data_.end()) {
    Log().error("no data asset at address '{}'", address);
    return nullptr;
  }
  DataEntry& entry = found->second;
  // The typed wrapper casts the result back without a check, so this comparison is what makes that
  // cast valid. The match is exact: asking for a base class of the registered type is refused too.
  if (entry.type != type) {
    Log().error("data asset '{}' was asked for as another type than it was registered with",
                address);
    return nullptr;
  }
  // Only a non-null result counts as cached; after a failure the next load runs the factory again.
  if (!entry.cached) {
    try {
      entry.cached = entry.factory();
    } catch (const std::exception& error) {
      Log().error("data asset '{}' failed to load: {}", address, error.what());
    }
    if (!entry.cached) {
      Log().error("data asset '{}' could not be made", address);
    }
  }
  return entry.cached;
}

bool Assets::Owns(const Handle<SceneObject>& instance) const {
  // The list may hold handles to dead objects until Progress prunes it, so a dead handle is turned
  // away before comparing.
  if (!instance) {
    return false;
  }
  return std::any_of(instances_.begin(), instances_.end(),
                     [&](const Handle<SceneObject>& made) { return made == instance; });
}

bool Assets::Release(const Handle<SceneObject>& instance) {
  if (!Owns(instance)) {
    if (instance) {
      Log().warn("'{}' was not made by the asset loader; not released", instance->Name());
    }
    return false;
  }
  // Removed at once while the object lives on to the end of the frame, so a second Release in the
  // same frame is refused.
  std::erase_if(instances_, [&](const Handle<SceneObject>& made) { return made == instance; });
  runtime_.Destroy(*instance);
  return true;
}

std::optional<std::string> Assets::ReadAssetFile(std::string_view relativePath) const {
  const std::filesystem::path relative(relativePath);
  // Joining an absolute path would discard root_. A root name is checked separately because a
  // Windows path such as C:maps is not absolute, yet would also leave the root.
  bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name();
  for (const auto& part : relative) {
    // Compares whole path components: "a..b/x" passes, while "maps/../x" is refused even though it
    // would end up inside the root.
    escapes = escapes || part == "..";
  }
  if (escapes) {
    Log().error("asset path '{}' refused: it must stay inside the asset root", relativePath);
    return std::nullopt;
  }
  const std::filesystem::path full = root_ / relative;
  // Checked for its kind first: a FIFO or device among the content must not hang the load.
  FileRead read = ReadRegularFile(full, kMaxAssetFileBytes);
  if (read.problem == FileProblem::Missing) {
    Log().error("asset file '{}' could not be opened: it does not exist", full.string());
    return std::nullopt;
  }
  if (!read.Ok()) {
    Log().error("asset file could not be read: {}", read.message);
    return std::nullopt;
  }
  return std::string(read.bytes.begin(), read.bytes.end());
}

}  // namespace engine
