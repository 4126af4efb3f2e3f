#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_hooks.h"
#include "services/account/cloud_store.h"

class VhPlatformLoginProp;

// The cloud copy of the save: one document per signed-in user in the cloud document store,
// written from "Master.dat" and brought back as its backup, which the save loader promotes.
// A download is checked as strictly as a load before anything is written; every request is
// answered exactly once, failures included.
class VhCloudDataProp {
 public:
  static constexpr const char* dbPath = "USERDATA/";

  // The document's content; the names are its keys.
  struct CloudUserData {
    std::vector<std::uint8_t> binary;
    std::int64_t saveDate = 0;
    std::string userid;
    std::string binary_str;
  };

  // NoDocument: the user has no cloud copy. Failed: signed out, the store could not be read or
  // written, or the copy is not a usable save.
  enum class CloudResult { Success, NoDocument, Failed };

  // The store and the login wrapper must outlive this; the hooks are read at each call.
  VhCloudDataProp(services::CloudStore& store, const VhPlatformLoginProp& login,
                  const PlatformHooks& hooks);
  ~VhCloudDataProp();
  VhCloudDataProp(const VhCloudDataProp&) = delete;
  VhCloudDataProp& operator=(const VhCloudDataProp&) = delete;

  // Writes the save at once, then uploads the file as it lies on disk; `done` (may be empty)
  // hears true only once the store has answered that the document is written.
  void UpLoadData(std::function<void(bool uploaded)> done = {});
  // The cloud copy's date as a tick count (100 ns since 0001-01-01); 0 unless Success.
  void GetSaveDate(std::function<void(CloudResult, std::int64_t saveDate)> callback);
  // Checks the cloud copy and only then writes it as the backup save; "Master.dat" is never
  // touched. Success: the backup is there for the next load.
  void DownLoadData(std::function<void(CloudResult)> callback);
  void EditorDownLoadData(std::function<void()> callback) { (void)callback; }
  // The player declined the downloaded copy: its backup goes, so no later start promotes it
  // over their choice. False when it is still there.
  bool DiscardDownloadedData();

  // The document of a user ("USERDATA/" + id); empty for an id that could address anything
  // but one document.
  static std::optional<std::string> DocumentPath(const std::string& userId);
  static services::CloudDocument ToDocument(const CloudUserData& data);
  // The save's bytes of a document: the Base64 text when it is not empty, else the binary
  // field; empty when neither reads.
  static std::optional<std::vector<std::uint8_t>> SaveBytesOf(const services::CloudDocument& doc,
                                                              std::string* why);

 private:
  std::optional<std::string> SignedInPath() const;

  services::CloudStore& store_;
  const VhPlatformLoginProp& login_;
  const PlatformHooks& hooks_;
  // Cleared when this goes; read by the store's completions.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
