/*
 * Turns a sign-in with Apple, Google or Social into a cloud user held in fUser. The restore in
 * InitPlatformLogin and the player's own Login both pass a provider's token to SignInCloudAuth,
 * and HandleSignInWithUser stores the outcome and answers. The platform name and Apple user id
 * kept in the preferences decide what the next start tries to restore. Login refuses a call while
 * state says another one is running. InitPlatformLogin has to run before a Google Login, because
 * it builds the configuration that Login passes on.
 */
#include "platform/vh_platform_login_prop.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/device/prefs.h"
#include "engine/log/log.h"
#include "services/support/secure_random.h"
#include "services/support/sha256.h"

namespace {

// Digits, the capitals without W, the small letters, then "-._": 64 characters.
constexpr std::string_view kNonceAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
// The drop test in GenerateRandomString relies on this size: 64 divides the 256 byte values into a
// quarter that is used and three that are dropped.
static_assert(kNonceAlphabet.size() == 64);
constexpr std::size_t kRandomBatch = 16;

// The match is exact, including case, and must know the names Login stores. An unknown name gives
// nullopt, which InitPlatformLogin treats as None, so nothing is restored.
std::optional<VhPlatformLoginProp::LoginPlatformType> ParsePlatform(std::string_view name) {
  using Type = VhPlatformLoginProp::LoginPlatformType;
  if (name == "None")
    return Type::None;
  if (name == "Google")
    return Type::Google;
  if (name == "Social")
    return Type::Social;
  if (name == "Apple")
    return Type::Apple;
  return std::nullopt;
}

const std::vector<std::string> kSocialPermissions = {"public_profile", "email"};

}  // namespace

VhPlatformLoginProp::VhPlatformLoginProp(services::SignInService& signIn,
                                         const PlatformHooks& hooks)
    : signIn_(signIn), hooks_(hooks) {}

// The callbacks hold their own copies of this shared flag, so it can still be read after the
// object is gone.
VhPlatformLoginProp::~VhPlatformLoginProp() {
  *alive_ = false;
}

// Wraps a step for the service: the returned function moves the result into a closure and posts
// it, or runs it directly when there is no hook. The flag is read inside that closure, just before
// the step, so an object destroyed while the closure is queued is noticed too. The hook is copied
// when the wrapper is made; a hook set later does not affect it.
template <typename Result>
std::function<void(Result)> VhPlatformLoginProp::MainThread(std::function<void(Result)> step) {
  // Holds nothing of this object: the service may call it after the wrapper is gone.
  return [post = hooks_.postToMain, alive = alive_, step = std::move(step)](Result result) {
    auto run = [alive, step, result = std::move(result)] {
      if (*alive)
        step(result);
    };
    if (post)
      post(std::move(run));
    else
      run();
  };
}

// Draws 16 random bytes at a time and keeps those below 64 as alphabet indexes: byte 10 gives "A",
// byte 200 is dropped. About one byte in four survives, so a batch yields some 4 characters and a
// text of 32 takes around 8 batches. A length of zero or less throws, as does a random source that
// cannot be read, so no weaker text is returned.
std::string VhPlatformLoginProp::GenerateRandomString(int length) {
  if (length <= 0)
    throw std::invalid_argument("Expected nonce to have positive length");
  std::string result;
  result.reserve(static_cast<std::size_t>(length));
  while (result.size() < static_cast<std::size_t>(length)) {
    std::array<std::uint8_t, kRandomBatch> bytes{};
    if (!services::FillSecureRandom(bytes))
      throw std::runtime_error("the system's random source cannot be read");
    for (const std::uint8_t byte : bytes) {
      // The last batch usually holds more usable bytes than are needed; the rest are ignored to
      // keep the exact length.
      if (result.size() == static_cast<std::size_t>(length))
        break;
      // Values past the alphabet are dropped rather than folded, so no character is likelier.
      if (byte < kNonceAlphabet.size())
        result.push_back(kNonceAlphabet[byte]);
    }
  }
  return result;
}

// Apple is given only this digest, while the raw nonce travels with the credential in
// SignInCloudAuth. The identity service can then hash the raw value and compare it with the one
// inside the token.
std::string VhPlatformLoginProp::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
  return services::Sha256Hex(rawNonce);
}

// Without a preference store nothing is kept and the sign-in goes on. A failed save is only
// logged, for the same reason: it costs the next restore, not the current login.
void VhPlatformLoginProp::WritePref(const char* key, const std::string& value) {
  if (prefs_ == nullptr)
    return;
  prefs_->SetString(key, value);
  if (const auto saved = prefs_->Save(); !saved.ok)
    engine::Log().error("sign-in: the preference \"{}\" cannot be kept: {}", key, saved.error);
}

// The key is looked up first, so that nothing is saved when there is nothing to remove.
void VhPlatformLoginProp::RemovePref(const char* key) {
  if (prefs_ == nullptr || !prefs_->HasKey(key))
    return;
  prefs_->DeleteKey(key);
  if (const auto saved = prefs_->Save(); !saved.ok)
    engine::Log().error("sign-in: the preference \"{}\" cannot be removed: {}", key, saved.error);
}

// Prepares the providers and tries to bring back the last sign-in by the stored platform name.
// Without a store or a stored name no restore is started, and fUser is just what the service still
// remembers.
void VhPlatformLoginProp::InitPlatformLogin() {
  if (appleAvailable_) {
    signIn_.SetAppleRevokedHandler([this, alive = alive_] {
      if (*alive)
        RemovePref(AppleUserIdKey);
    });
  }
  configuration = services::GoogleSignInConfiguration{webClientId_, true, true, false};
  // No caller waits for a restore, so its outcome shows only in fUser.
  const auto noAnswer = [](std::optional<services::CloudUser>) {};
  if (prefs_ != nullptr && prefs_->HasKey(LoginPlatformKey)) {
    switch (ParsePlatform(prefs_->GetString(LoginPlatformKey)).value_or(LoginPlatformType::None)) {
      case LoginPlatformType::Apple:
        if (appleAvailable_)
          RestoreApple();
        break;
      case LoginPlatformType::Social:
        if (signIn_.IsSocialInitialized()) {
          signIn_.SocialLogIn(
              kSocialPermissions,
              MainThread<services::ProviderSignInResult>([this, noAnswer](auto result) {
                if (result.status == services::SignInStatus::Success)
                  SignInCloudAuth(services::Provider::Social, noAnswer, {result.token});
              }));
        }
        break;
      case LoginPlatformType::Google:
        signIn_.SetGoogleConfiguration(configuration);
        signIn_.GoogleSignIn(
            true, MainThread<services::ProviderSignInResult>([this, noAnswer](auto result) {
              // A provider that declines leaves fUser as it is; only an answer from the cloud
              // sign-in replaces or clears it.
              if (result.status == services::SignInStatus::Success)
                SignInCloudAuth(services::Provider::Google, noAnswer, {result.token});
            }));
        break;
      case LoginPlatformType::None:
        break;
    }
  }
  // The user the service kept from the last run stands until a restore answers.
  fUser = signIn_.CurrentUser();
}

// With a stored Apple id this only asks whether the credential still holds, and no new cloud
// sign-in is made. Without one it tries a quick login under a fresh nonce. The caller must have
// checked prefs_, as InitPlatformLogin does, because it is used here without a test.
void VhPlatformLoginProp::RestoreApple() {
  const auto noAnswer = [](std::optional<services::CloudUser>) {};
  if (prefs_->HasKey(AppleUserIdKey)) {
    signIn_.AppleCredentialStateFor(prefs_->GetString(AppleUserIdKey),
                                    [this, alive = alive_](services::AppleCredentialState s) {
                                      // Dropping the id sends the next restore down the
                                      // quick-login path; other states leave it in place.
                                      if (*alive && (s == services::AppleCredentialState::Revoked ||
                                                     s == services::AppleCredentialState::NotFound))
                                        RemovePref(AppleUserIdKey);
                                    });
    return;
  }
  const std::string rawNonce = GenerateRandomString(kNonceLength);
  signIn_.AppleQuickLogin(
      GenerateSHA256NonceFromRawNonce(rawNonce),
      [this, alive = alive_, rawNonce, noAnswer](services::ProviderSignInResult result) {
        // The Apple callbacks are not wrapped by MainThread, so each tests the alive flag itself
        // before touching a member.
        if (!*alive || result.status != services::SignInStatus::Success)
          return;
        WritePref(AppleUserIdKey, result.userIdentifier);
        SignInCloudAuth(services::Provider::Apple, noAnswer,
                        {result.token, rawNonce, result.authorizationCode});
      });
}

// Starts the player's chosen sign-in. A refusal, an unavailable provider or None is answered with
// nullopt before this returns; otherwise the callback moves into the provider's completion and is
// answered from there.
void VhPlatformLoginProp::Login(LoginPlatformType loginType, UserCallback callback) {
  // Holds the callback by reference, so it may only be used on paths that have not moved the
  // callback away.
  const auto none = [&callback] {
    if (callback)
      callback(std::nullopt);
  };
  if (state == LoginState::Login) {
    // The running sign-in keeps its answer; a second one would leave one of them unanswered.
    engine::Log().warn("sign-in: refused, another sign-in is still running");
    return none();
  }
  switch (loginType) {
    case LoginPlatformType::Apple: {
      if (!appleAvailable_)
        return none();
      // Set before the service is called: if the answer came during the call and state were set
      // afterwards, it would stay at Login and every later attempt would be refused.
      state = LoginState::Login;
      const std::string rawNonce = GenerateRandomString(kNonceLength);
      signIn_.AppleLogin(kAppleLoginOptions, GenerateSHA256NonceFromRawNonce(rawNonce),
                         [this, alive = alive_, rawNonce,
                          callback = std::move(callback)](services::ProviderSignInResult result) {
                           if (!*alive)
                             return;
                           if (result.status != services::SignInStatus::Success) {
                             // Reset before the callback, so that a callback which tries another
                             // login is not refused.
                             state = LoginState::None;
                             if (callback)
                               callback(std::nullopt);
                             return;
                           }
                           WritePref(AppleUserIdKey, result.userIdentifier);
                           // InitPlatformLogin picks its restore by this name, so it must be one
                           // that ParsePlatform knows.
                           WritePref(LoginPlatformKey, "Apple");
                           SignInCloudAuth(services::Provider::Apple, callback,
                                           {result.token, rawNonce, result.authorizationCode});
                         });
      return;
    }
    case LoginPlatformType::Social:
      if (!signIn_.IsSocialInitialized())
        return none();
      state = LoginState::Login;
      signIn_.SocialLogIn(kSocialPermissions,
                          MainThread<services::ProviderSignInResult>(
                              [this, callback = std::move(callback)](auto result) {
                                state = LoginState::None;
                                if (result.status == services::SignInStatus::Success)
                                  SignInCloudAuth(services::Provider::Social, callback,
                                                  {result.token});
                                else if (callback)
                                  callback(std::nullopt);
                              }));
      return;
    case LoginPlatformType::Google:
      state = LoginState::Login;
      signIn_.SetGoogleConfiguration(configuration);
      signIn_.GoogleSignIn(false, MainThread<services::ProviderSignInResult>(
                                      [this, callback = std::move(callback)](auto result) {
                                        if (result.status != services::SignInStatus::Success) {
                                          state = LoginState::None;
                                          if (callback)
                                            callback(std::nullopt);
                                          return;
                                        }
                                        SignInCloudAuth(services::Provider::Google, callback,
                                                        {result.token});
                                        WritePref(LoginPlatformKey, "Google");
                                      }));
      return;
    case LoginPlatformType::None:
      return none();
  }
}

// The arguments go by position: token, raw nonce, authorization code. The last two are read only
// for Apple and only when all three are given; Google and Social pass just the token, and an empty
// list gives an empty token.
void VhPlatformLoginProp::SignInCloudAuth(services::Provider provider, UserCallback callback,
                                          std::vector<std::string> args) {
  services::AuthCredential credential;
  credential.provider = provider;
  credential.token = args.empty() ? std::string() : std::move(args[0]);
  if (provider == services::Provider::Apple && args.size() >= 3) {
    credential.rawNonce = std::move(args[1]);
    credential.authorizationCode = std::move(args[2]);
  }
  signIn_.SignInWithCredential(credential, MainThread<services::AuthResult>(
                                               [this, callback = std::move(callback)](auto result) {
                                                 HandleSignInWithUser(result, callback);
                                               }));
}

void VhPlatformLoginProp::HandleSignInWithUser(const services::AuthResult& result,
                                               const UserCallback& callback) {
  engine::Log().debug("handlesgin with");
  // The old user is dropped first, so a failed sign-in, or a success that carries no user, leaves
  // nobody signed in and answers nullopt.
  fUser.reset();
  if (result.status == services::SignInStatus::Success && result.user)
    fUser = result.user;
  // Before the answer, so an answer that signs in again is not cut short.
  state = LoginState::None;
  if (callback)
    callback(fUser);
}

void VhPlatformLoginProp::Logout() {
  signIn_.SignOut();
  // fUser is this object's own copy, so it is cleared separately from the service's sign-out.
  fUser.reset();
}

// The same flag guards the revoked handler, the restore and the Apple branch of Login, so while it
// is false this class makes no Apple call.
void VhPlatformLoginProp::Update() {
  if (appleAvailable_)
    signIn_.PumpApple();
}
