#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

enum class Provider { Google, Social, Apple };

// "Google", "Social", "Apple".
std::string_view ProviderName(Provider provider);

enum class SignInStatus { Success, Cancelled, Failed };

// What a provider hands back. Tokens are opaque and secret: pass them on, never log or keep.
struct ProviderSignInResult {
  SignInStatus status = SignInStatus::Failed;
  // Google: the id token; social: the access token; Apple: the identity token.
  std::string token;
  // Apple only: the user identifier and the authorization code.
  std::string userIdentifier;
  std::string authorizationCode;
  std::string error;
};

// A provider credential for the cloud authentication service.
struct AuthCredential {
  Provider provider = Provider::Google;
  std::string token;
  // Apple only: the raw nonce whose SHA-256 hex form went to the Apple login.
  std::string rawNonce;
  std::string authorizationCode;
};

struct CloudUser {
  std::string userId;
  Provider provider = Provider::Google;

  friend bool operator==(const CloudUser&, const CloudUser&) = default;
};

struct AuthResult {
  SignInStatus status = SignInStatus::Failed;
  std::optional<CloudUser> user;
  std::string error;
};

// What the Google sign-in is asked for. The web client id is a deployment setting.
struct GoogleSignInConfiguration {
  std::string webClientId;
  bool requestEmail = true;
  bool requestIdToken = true;
  bool useGameSignIn = false;
};

enum class AppleCredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };

// The three sign-in providers and the cloud authentication service they feed. Google, social
// and authentication results arrive through the post function given to the implementation;
// Apple results only inside PumpApple. Each request is answered once.
class SignInService {
 public:
  virtual ~SignInService() = default;

  // Applies to every later Google sign-in.
  virtual void SetGoogleConfiguration(const GoogleSignInConfiguration& configuration) = 0;
  virtual void GoogleSignIn(bool silent, std::function<void(ProviderSignInResult)> done) = 0;

  // onHide(false) while the provider's own screen covers the game, onHide(true) after.
  virtual void InitSocial(std::function<void()> onInitialized,
                          std::function<void(bool gameShown)> onHide) = 0;
  virtual bool IsSocialInitialized() const = 0;
  virtual void ActivateSocialApp() = 0;
  // Cancelled when the player logs in with nobody.
  virtual void SocialLogIn(const std::vector<std::string>& readPermissions,
                           std::function<void(ProviderSignInResult)> done) = 0;

  virtual void AppleCredentialStateFor(const std::string& userIdentifier,
                                       std::function<void(AppleCredentialState)> done) = 0;
  virtual void AppleQuickLogin(const std::string& hashedNonce,
                               std::function<void(ProviderSignInResult)> done) = 0;
  virtual void AppleLogin(int options, const std::string& hashedNonce,
                          std::function<void(ProviderSignInResult)> done) = 0;
  virtual void SetAppleRevokedHandler(std::function<void()> onRevoked) = 0;
  virtual void PumpApple() = 0;

  virtual void SignInWithCredential(const AuthCredential& credential,
                                    std::function<void(AuthResult)> done) = 0;
  // The signed-in user, kept from an earlier run until SignOut.
  virtual std::optional<CloudUser> CurrentUser() const = 0;
  virtual void SignOut() = 0;
};

}  // namespace services
