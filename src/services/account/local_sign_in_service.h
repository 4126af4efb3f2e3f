#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/account/sign_in_service.h"
#include "services/support/task_queue.h"

namespace engine {
class Clock;
}

namespace services {

enum class SignInOutcome { Success, Cancel, Fail };

// "success", "cancel" or "fail"; anything else is empty.
std::optional<SignInOutcome> ParseSignInOutcome(std::string_view text);

struct LocalSignInConfig {
  // "accounts.json": each provider's local account with its stable ids, and the current user.
  std::filesystem::path accountsFile;
  // The local account name every provider signs in as.
  std::string accountName = "player";
  // What an interactive sign-in does; silent ones succeed for an account seen before.
  SignInOutcome outcome = SignInOutcome::Success;
  // Dates the names of files set aside; the device clock when null. Must outlive the service.
  const engine::Clock* clock = nullptr;
};

// Sign-in against local accounts. A provider account gets random ids the first time it signs
// in, kept in the accounts file, so the same account always is the same cloud user. Tokens
// are random, held in memory only as SHA-256 digests and good for one sign-in; nothing secret
// reaches the file or the log. Main thread only; the service must outlive the queue that runs
// its posted results.
class LocalSignInService final : public SignInService {
 public:
  static constexpr std::string_view kFileName = "accounts.json";

  LocalSignInService(LocalSignInConfig config, PostTask post);

  // Kept for what it says; the local accounts need no client id.
  void SetGoogleConfiguration(const GoogleSignInConfiguration& configuration) override {
    googleConfiguration_ = configuration;
  }
  const GoogleSignInConfiguration& GoogleConfiguration() const { return googleConfiguration_; }
  void GoogleSignIn(bool silent, std::function<void(ProviderSignInResult)> done) override;

  void InitSocial(std::function<void()> onInitialized,
                  std::function<void(bool gameShown)> onHide) override;
  bool IsSocialInitialized() const override { return socialInitialized_; }
  void ActivateSocialApp() override;
  void SocialLogIn(const std::vector<std::string>& readPermissions,
                   std::function<void(ProviderSignInResult)> done) override;

  void AppleCredentialStateFor(const std::string& userIdentifier,
                               std::function<void(AppleCredentialState)> done) override;
  void AppleQuickLogin(const std::string& hashedNonce,
                       std::function<void(ProviderSignInResult)> done) override;
  void AppleLogin(int options, const std::string& hashedNonce,
                  std::function<void(ProviderSignInResult)> done) override;
  void SetAppleRevokedHandler(std::function<void()> onRevoked) override;
  void PumpApple() override;

  void SignInWithCredential(const AuthCredential& credential,
                            std::function<void(AuthResult)> done) override;
  std::optional<CloudUser> CurrentUser() const override { return current_; }
  void SignOut() override;

  // The outcome of the next interactive sign-ins, one each.
  void PushOutcome(SignInOutcome outcome) { scripted_.push_back(outcome); }

 private:
  struct Account {
    Provider provider = Provider::Google;
    std::string name;
    // The provider's own id of the account (Apple's user identifier).
    std::string providerUserId;
    // The cloud user id.
    std::string userId;
  };
  struct IssuedToken {
    Provider provider = Provider::Google;
    std::string hashedNonce;
  };

  void Load();
  // Fills the accounts from the file's object; gives what is wrong with it, empty when nothing.
  std::string ReadAccounts(const nlohmann::ordered_json& root);
  bool Save() const;
  Account* FindAccount(Provider provider);
  // Creates the account on first use; empty when its ids cannot be made or kept.
  Account* EnsureAccount(Provider provider);
  SignInOutcome NextOutcome();
  // Plays out an interactive sign-in with the next outcome; `failure` says why one failed.
  ProviderSignInResult Interactive(Provider provider, const std::string& hashedNonce,
                                   std::string failure);
  ProviderSignInResult Issue(Provider provider, const std::string& hashedNonce);

  LocalSignInConfig config_;
  PostTask post_;
  std::vector<Account> accounts_;
  std::optional<CloudUser> current_;
  // Digest of each live token to what it was issued for.
  std::map<std::string, IssuedToken> tokens_;
  bool socialInitialized_ = false;
  std::function<void()> appleRevoked_;
  std::vector<std::function<void()>> applePending_;
  std::deque<SignInOutcome> scripted_;
  GoogleSignInConfiguration googleConfiguration_;
};

}  // namespace services
