#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_hooks.h"
#include "services/account/sign_in_service.h"

namespace engine {
class Prefs;
}

// Signs the player into the cloud authentication service through Google, the social login or
// (on a phone that has it) Apple, and keeps the signed-in user, the owner of the cloud copy.
// Every request is answered once, on the main thread; tokens pass through and are never kept
// or logged.
class VhPlatformLoginProp {
 public:
  enum class LoginState { None = 0, Login = 1 };
  enum class LoginPlatformType { None = 0, Google = 1, Social = 2, Apple = 3 };
  static constexpr const char* LoginPlatformKey = "LoginPlatform";
  static constexpr const char* AppleUserIdKey = "AppleUserId";
  static constexpr int kNonceLength = 32;
  // Apple's login options: full name (1) and e-mail (2).
  static constexpr int kAppleLoginOptions = 3;

  using UserCallback = std::function<void(std::optional<services::CloudUser>)>;

  // The service and the hooks must outlive this.
  VhPlatformLoginProp(services::SignInService& signIn, const PlatformHooks& hooks);
  ~VhPlatformLoginProp();
  VhPlatformLoginProp(const VhPlatformLoginProp&) = delete;
  VhPlatformLoginProp& operator=(const VhPlatformLoginProp&) = delete;

  // The device preferences the provider and the Apple id are kept in; without them nothing is
  // restored at start.
  void SetPrefs(engine::Prefs* prefs) { prefs_ = prefs; }
  // The Google web client id, a deployment setting.
  void SetWebClientId(std::string webClientId) { webClientId_ = std::move(webClientId); }
  // Apple sign-in exists only on a phone that offers it; this desktop has none.
  void SetAppleAvailable(bool available) { appleAvailable_ = available; }
  bool IsAppleAvailable() const { return appleAvailable_; }

  // From the root's data load, before the save is read: restores the last provider's sign-in
  // without any screen. Returns at once.
  void InitPlatformLogin();
  // Answers `callback` once with the signed-in user or none; none at once while another
  // sign-in runs.
  void Login(LoginPlatformType loginType, UserCallback callback);
  void Logout();
  // Each frame: delivers the Apple results.
  void Update();

  // `length` characters of the nonce alphabet from the OS random source; throws
  // std::invalid_argument for a length below 1.
  static std::string GenerateRandomString(int length);
  static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);

  std::optional<services::CloudUser> fUser;
  LoginState state = LoginState::None;
  // Built by InitPlatformLogin; applied before each Google sign-in.
  services::GoogleSignInConfiguration configuration;

 private:
  void SignInCloudAuth(services::Provider provider, UserCallback callback,
                       std::vector<std::string> args);
  void HandleSignInWithUser(const services::AuthResult& result, const UserCallback& callback);
  void RestoreApple();
  void WritePref(const char* key, const std::string& value);
  void RemovePref(const char* key);
  // A callback that runs `step` on the main thread, wherever the service calls it.
  template <typename Result>
  std::function<void(Result)> MainThread(std::function<void(Result)> step);

  services::SignInService& signIn_;
  const PlatformHooks& hooks_;
  engine::Prefs* prefs_ = nullptr;
  std::string webClientId_;
  bool appleAvailable_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
