/*
 * Keeps one copy of the save file per signed-in user in a cloud document. Uploading writes the
 * save first, reads the file back and stores its bytes together with the date and user id.
 * Downloading checks the owner and the bytes, then writes them to the backup path, leaving the
 * live save for the next load to replace; DiscardDownloadedData removes that file again. Store
 * answers arrive through callbacks that share the alive flag, so callers hear nothing once this
 * object is gone.
 */
#include "platform/vh_cloud_data_prop.h"

#include <algorithm>
#include <utility>

#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "platform/vh_platform_login_prop.h"
#include "playerdata/save/save_file.h"
#include "services/support/base64.h"

namespace {

// Writing and reading share these field names. Changing one would leave copies already stored
// unreadable under the new name.
constexpr const char* kBinaryKey = "binary";
constexpr const char* kSaveDateKey = "saveDate";
constexpr const char* kUserIdKey = "userid";
constexpr const char* kBinaryTextKey = "binary_str";
// Longer than any user id a sign-in hands out.
constexpr std::size_t kMaxUserIdLength = 128;

// Gives null both when the field is missing and when it holds another type, so callers treat the
// two alike. The pointer refers into the document and must not outlive it.
template <typename T>
const T* Field(const services::CloudDocument& document, const char* key) {
  const auto it = document.find(key);
  return it == document.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

VhCloudDataProp::VhCloudDataProp(services::CloudStore& store, const VhPlatformLoginProp& login,
                                 const PlatformHooks& hooks)
    : store_(store), login_(login), hooks_(hooks) {}

VhCloudDataProp::~VhCloudDataProp() {
  *alive_ = false;
}

// Only ASCII letters, digits, hyphen and underscore are accepted, so "ab_1" passes while "a/b"
// fails: a slash would change which path is addressed. An id of 128 characters passes and one of
// 129 does not.
std::optional<std::string> VhCloudDataProp::DocumentPath(const std::string& userId) {
  // The id names one document of the collection and nothing else.
  const bool plain = !userId.empty() && userId.size() <= kMaxUserIdLength &&
                     std::all_of(userId.begin(), userId.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '-' || c == '_';
                     });
  if (!plain) {
    return std::nullopt;
  }
  return std::string(dbPath) + userId;
}

// Having no user is an ordinary case and returns quietly, while a user whose id cannot be used is
// logged as an error.
std::optional<std::string> VhCloudDataProp::SignedInPath() const {
  if (!login_.fUser) {
    return std::nullopt;
  }
  auto path = DocumentPath(login_.fUser->userId);
  if (!path) {
    engine::Log().error("cloud save: the signed-in user's id cannot name a document");
  }
  return path;
}

services::CloudDocument VhCloudDataProp::ToDocument(const CloudUserData& data) {
  return {{kBinaryKey, data.binary},
          {kSaveDateKey, data.saveDate},
          {kUserIdKey, data.userid},
          {kBinaryTextKey, data.binary_str}};
}

// The text copy comes first, and the binary field is read only when the text is missing, empty or
// of another type. Text that fails to decode is an error and does not fall back to the binary.
// Whenever no bytes are returned, why has been filled in, so it must not be null.
std::optional<std::vector<std::uint8_t>> VhCloudDataProp::SaveBytesOf(
    const services::CloudDocument& document, std::string* why) {
  const auto* text = Field<std::string>(document, kBinaryTextKey);
  if (text != nullptr && !text->empty()) {
    auto bytes = services::Base64Decode(*text);
    if (!bytes) {
      *why = "its text copy is not valid Base64";
    }
    return bytes;
  }
  if (const auto* bytes = Field<services::CloudBytes>(document, kBinaryKey)) {
    return *bytes;
  }
  *why = "it holds no save";
  return std::nullopt;
}

void VhCloudDataProp::UpLoadData(std::function<void(bool uploaded)> done) {
  // Holds done by reference and so serves only the early exits; done is moved into the store
  // callback further down.
  const auto answer = [&done](bool uploaded) {
    if (done) {
      done(uploaded);
    }
  };
  const auto path = SignedInPath();
  if (!path) {
    return answer(false);
  }
  // The copy must hold the latest state, a purchase just granted included.
  if (hooks_.saveNow && !hooks_.saveNow()) {
    engine::Log().error("cloud save: the save could not be written; nothing is uploaded");
    return answer(false);
  }
  if (!hooks_.saveFilePath) {
    return answer(false);
  }
  save_file::ReadResult read = save_file::Read(hooks_.saveFilePath());
  if (read.status != save_file::ReadResult::Status::Read) {
    engine::Log().warn("cloud save: no save file to upload{}",
                       read.error.empty() ? "" : ": " + read.error);
    return answer(false);
  }
  CloudUserData data;
  // Stored as an integer tick count, the type GetSaveDate looks for.
  data.saveDate = TimeSystem::GetCurTime().Ticks();
  data.userid = login_.fUser->userId;
  // The text has to be encoded before the next step moves the bytes out of read.
  data.binary_str = services::Base64Encode(read.bytes);
  data.binary = std::move(read.bytes);
  // The callback captures the flag and done but not this object, so a failed upload is logged even
  // after the object is gone.
  store_.SetDocument(*path, ToDocument(data),
                     [alive = alive_, done = std::move(done)](services::CloudSetResult result) {
                       const bool uploaded = result.status == services::CloudStatus::Ok;
                       if (!uploaded) {
                         engine::Log().error("cloud save: the upload failed: {}", result.error);
                       }
                       if (*alive && done) {
                         done(uploaded);
                       }
                     });
}

void VhCloudDataProp::GetSaveDate(std::function<void(CloudResult, std::int64_t)> callback) {
  const auto path = SignedInPath();
  if (!path) {
    // Nobody would ever answer a spinner waiting on it.
    if (callback) {
      callback(CloudResult::Failed, 0);
    }
    return;
  }
  store_.GetDocument(
      *path, [alive = alive_, callback = std::move(callback)](services::CloudGetResult result) {
        if (!*alive || !callback) {
          return;
        }
        // A user who has never uploaded gets NoDocument, which callers can tell apart from a
        // failed read.
        if (result.status == services::CloudStatus::NotFound) {
          return callback(CloudResult::NoDocument, 0);
        }
        const auto* date = Field<std::int64_t>(result.document, kSaveDateKey);
        // A document that was read but has no integer date also counts as a failure, because no
        // usable date can be reported.
        if (result.status != services::CloudStatus::Ok || date == nullptr) {
          engine::Log().error("cloud save: the copy's date cannot be read{}",
                              result.error.empty() ? "" : ": " + result.error);
          return callback(CloudResult::Failed, 0);
        }
        callback(CloudResult::Success, *date);
      });
}

void VhCloudDataProp::DownLoadData(std::function<void(CloudResult)> callback) {
  const auto path = SignedInPath();
  if (!path) {
    if (callback) {
      callback(CloudResult::Failed);
    }
    return;
  }
  // Copied now, so the owner check compares against the user who started the download even if the
  // sign-in changes before the answer comes.
  const std::string userId = login_.fUser->userId;
  store_.GetDocument(*path, [this, alive = alive_, userId,
                             callback = std::move(callback)](services::CloudGetResult result) {
    // Must come first, because the code below reads hooks_ through the captured object.
    if (!*alive) {
      return;
    }
    const auto answer = [&callback](CloudResult outcome) {
      if (callback) {
        callback(outcome);
      }
    };
    if (result.status == services::CloudStatus::NotFound) {
      return answer(CloudResult::NoDocument);
    }
    if (result.status != services::CloudStatus::Ok) {
      engine::Log().error("cloud save: the copy cannot be read: {}", result.error);
      return answer(CloudResult::Failed);
    }
    std::string why;
    const auto* owner = Field<std::string>(result.document, kUserIdKey);
    auto bytes = SaveBytesOf(result.document, &why);
    // A wrong owner overrides any reason already set. When there are no bytes and the owner
    // matches, the reason from SaveBytesOf stays. Bytes that cannot be checked are refused.
    if (owner != nullptr && *owner != userId) {
      why = "it belongs to another user";
    } else if (bytes && hooks_.checkSaveBytes) {
      why = hooks_.checkSaveBytes(*bytes);
    } else if (bytes && !hooks_.checkSaveBytes) {
      why = "nothing can check it";
    }
    if (!why.empty() || !bytes) {
      engine::Log().error("cloud save: the cloud copy is not used: {}", why);
      return answer(CloudResult::Failed);
    }
    const auto target =
        hooks_.backUpSaveFilePath ? hooks_.backUpSaveFilePath() : std::filesystem::path();
    // Without a backup path there is nowhere to put the copy, so the download fails before
    // anything is written.
    if (target.empty()) {
      return answer(CloudResult::Failed);
    }
    // The write goes to the backup path, so a failure here does not touch the live save file.
    if (const auto written = save_file::WriteAtomic(target, *bytes); !written.ok) {
      engine::Log().error("cloud save: the downloaded copy cannot be written: {}", written.error);
      return answer(CloudResult::Failed);
    }
    answer(CloudResult::Success);
  });
}

// Without a backup path hook DownLoadData cannot have written a file, so there is nothing to
// remove and the call succeeds.
bool VhCloudDataProp::DiscardDownloadedData() {
  if (!hooks_.backUpSaveFilePath) {
    return true;
  }
  std::string error;
  if (!save_file::Remove(hooks_.backUpSaveFilePath(), &error)) {
    engine::Log().error("cloud save: {}", error);
    return false;
  }
  return true;
}
