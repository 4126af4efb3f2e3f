/*
 * Plays the part of the sign-in providers and of the cloud login on one device, with accounts kept
 * in a JSON file. A provider login finds or creates the account and issues a random token;
 * SignInWithCredential then trades that token for the cloud user and records it as current.
 * Google, social and credential results go through the post function, while Apple results wait in
 * their own list until PumpApple runs. Results are worked out during the call, so only their
 * delivery is late. Accounts and the current user survive a restart; tokens do not.
 */
#include "services/account/local_sign_in_service.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/json_file.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"
#include "services/support/json_record.h"
#include "services/support/secure_random.h"
#include "services/support/sha256.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// The limit handed to the reader of the accounts file: 1,048,576 bytes.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
// 32 random bytes: as hard to guess as the digest that guards them.
constexpr std::size_t kTokenBytes = 32;
// Used for the provider's user id, the cloud user id and Apple's authorization code.
constexpr std::size_t kIdBytes = 14;

std::optional<Provider> ParseProvider(std::string_view text) {
  // Compares with ProviderName, so reading and writing the file share one spelling. The match is
  // exact: "Google" is found, "google" is not.
  for (const Provider provider : {Provider::Google, Provider::Social, Provider::Apple}) {
    if (ProviderName(provider) == text)
      return provider;
  }
  return std::nullopt;
}

ProviderSignInResult Failure(SignInStatus status, std::string why) {
  ProviderSignInResult result;
  result.status = status;
  result.error = std::move(why);
  return result;
}

// The call that hands `result` to `done` later, from the queue it is put on.
template <typename Result>
std::function<void()> Delivery(std::function<void(Result)> done, Result result) {
  // Moving the result out requires a mutable lambda and means the call is to be run once. An empty
  // callback is accepted and skipped.
  return [done = std::move(done), result = std::move(result)]() mutable {
    if (done)
      done(std::move(result));
  };
}

}  // namespace

// These names are also stored in the accounts file. Changing one would make ReadAccounts refuse
// files written with the old name, and Load would then start without accounts.
std::string_view ProviderName(Provider provider) {
  switch (provider) {
    case Provider::Google:
      return "Google";
    case Provider::Social:
      return "Social";
    case Provider::Apple:
      return "Apple";
  }
  return "Google";
}

std::optional<SignInOutcome> ParseSignInOutcome(std::string_view text) {
  if (text == "success")
    return SignInOutcome::Success;
  if (text == "cancel")
    return SignInOutcome::Cancel;
  if (text == "fail")
    return SignInOutcome::Fail;
  return std::nullopt;
}

LocalSignInService::LocalSignInService(LocalSignInConfig config, PostTask post)
    : config_(std::move(config)), post_(std::move(post)) {
  // Load uses config_, which the initialiser list has already filled.
  Load();
}

void LocalSignInService::Load() {
  const auto& file = config_.accountsFile;
  auto read = engine::ReadJsonObjectFile<Json>(file, kMaxFileBytes);
  // No file is the normal state of a first run: no accounts, no current user and nothing to log.
  if (read.status == engine::JsonFileStatus::Missing)
    return;
  // ReadAccounts adds entries as it goes, so a problem in the third leaves two already in
  // accounts_. That is why both members are cleared below: the file is taken whole or not at all.
  const std::string problem = read.Damaged() ? read.problem : ReadAccounts(read.value);
  if (!problem.empty()) {
    // The ids in it name cloud documents; keep the file for a person rather than replace it.
    accounts_.clear();
    current_.reset();
    engine::SetAsideUnusableFile("sign-in", file, problem, "starting with no local accounts",
                                 config_.clock);
  }
}

std::string LocalSignInService::ReadAccounts(const Json& root) {
  const std::string file = config_.accountsFile.string();
  // A file without this key is accepted as having no accounts; a value of another type is a
  // problem.
  if (const auto list = root.find("accounts"); list != root.end()) {
    if (!list->is_array())
      return fmt::format("\"accounts\" in \"{}\" is a {}, not a list", file, list->type_name());
    // Entries are counted from 0 in the messages, so the second one is reported as "entry 1".
    std::size_t index = 0;
    for (const auto& item : *list) {
      JsonRecord record(item, fmt::format("entry {} of \"accounts\" in \"{}\"", index++, file));
      const std::string providerName = record.Text("provider");
      // The provider here is a placeholder until the parsed one is assigned below, after the
      // checks.
      Account account{Provider::Google, record.Text("account"), record.Name("provider_user_id"),
                      record.Name("user_id")};
      // An unknown name is reported only if the record is fine so far, so a missing or mistyped
      // provider keeps its own message. Refuse has to make Ok false, because the code after the
      // check dereferences the optional.
      const auto provider = ParseProvider(providerName);
      if (record.Ok() && !provider)
        record.Refuse(
            fmt::format("{} has the unknown provider \"{}\"", record.Where(), providerName));
      if (!record.Ok())
        return record.Problem();
      account.provider = *provider;
      accounts_.push_back(std::move(account));
    }
  }
  // Written as null after a sign-out.
  if (const auto current = root.find("current_user");
      current != root.end() && !current->is_null()) {
    JsonRecord record(*current, fmt::format("\"current_user\" in \"{}\"", file));
    const std::string providerName = record.Text("provider");
    const std::string userId = record.Name("user_id");
    const auto provider = ParseProvider(providerName);
    if (record.Ok() && !provider)
      record.Refuse(
          fmt::format("{} has the unknown provider \"{}\"", record.Where(), providerName));
    if (!record.Ok())
      return record.Problem();
    current_ = CloudUser{userId, *provider};
  }
  return {};
}

// Rewrites the whole file from memory, so accounts_ and current_ must both be up to date before
// the call.
bool LocalSignInService::Save() const {
  Json list = Json::array();
  for (const auto& account : accounts_) {
    list.push_back({{"provider", ProviderName(account.provider)},
                    {"account", account.name},
                    {"provider_user_id", account.providerUserId},
                    {"user_id", account.userId}});
  }
  Json root = {{"accounts", std::move(list)}};
  // Both arms are made Json so that the conditional has one type. Signed out is written as null,
  // which ReadAccounts takes as no current user.
  root["current_user"] =
      current_ ? Json{{"provider", ProviderName(current_->provider)}, {"user_id", current_->userId}}
               : Json(nullptr);
  const auto result = engine::WriteJsonFile(config_.accountsFile, root);
  if (!result)
    engine::Log().error("sign-in: cannot write the accounts: {}", result.error);
  return result.ok;
}

LocalSignInService::Account* LocalSignInService::FindAccount(Provider provider) {
  // The configured name is part of the match: under another accountName, the same provider gets a
  // separate account with ids of its own.
  const auto it = std::find_if(accounts_.begin(), accounts_.end(), [&](const Account& a) {
    return a.provider == provider && a.name == config_.accountName;
  });
  // The pointer leads into the vector, so it holds only until accounts_ next grows or shrinks.
  return it == accounts_.end() ? nullptr : &*it;
}

LocalSignInService::Account* LocalSignInService::EnsureAccount(Provider provider) {
  if (Account* found = FindAccount(provider))
    return found;
  // Both ids are made before anything is added, so a failure of the random source leaves accounts_
  // untouched.
  const auto providerUserId = SecureRandomHex(kIdBytes);
  const auto userId = SecureRandomHex(kIdBytes);
  if (!providerUserId || !userId)
    return nullptr;
  accounts_.push_back({provider, config_.accountName, *providerUserId, *userId});
  // An id that is not kept would hand the player a new, empty cloud document next run.
  if (!Save()) {
    // Takes the entry back so that memory matches the file; otherwise FindAccount would later
    // return an account whose ids were not kept.
    accounts_.pop_back();
    return nullptr;
  }
  return &accounts_.back();
}

SignInOutcome LocalSignInService::NextOutcome() {
  // Scripted outcomes go first, in the order pushed, then the configured one applies. With Cancel
  // and Fail pushed and Success configured, three interactive sign-ins give Cancel, Fail, Success.
  if (scripted_.empty())
    return config_.outcome;
  const SignInOutcome outcome = scripted_.front();
  scripted_.pop_front();
  return outcome;
}

ProviderSignInResult LocalSignInService::Interactive(Provider provider,
                                                     const std::string& hashedNonce,
                                                     std::string failure) {
  // Takes one outcome per call. Cancel and Fail return before Issue, so they create neither an
  // account nor a token.
  switch (NextOutcome()) {
    case SignInOutcome::Success:
      return Issue(provider, hashedNonce);
    case SignInOutcome::Cancel:
      return Failure(SignInStatus::Cancelled, "the player cancelled");
    case SignInOutcome::Fail:
      return Failure(SignInStatus::Failed, std::move(failure));
  }
  return {};
}

ProviderSignInResult LocalSignInService::Issue(Provider provider, const std::string& hashedNonce) {
  // The account comes into being here, at the provider login, before any cloud sign-in. From then
  // on silent and quick logins find it.
  Account* account = EnsureAccount(provider);
  const auto token = SecureRandomHex(kTokenBytes);
  if (account == nullptr || !token)
    return Failure(SignInStatus::Failed, "the local account cannot be kept");
  // Only the digest is kept; the token itself leaves in the result. SignInWithCredential hashes
  // what it receives to find this entry, and checks the provider and nonce stored with it.
  tokens_[Sha256Hex(*token)] = IssuedToken{provider, hashedNonce};
  ProviderSignInResult result;
  result.status = SignInStatus::Success;
  result.token = *token;
  // Only Apple results carry these two. If no random code can be made, the code stays empty and
  // the login still succeeds.
  if (provider == Provider::Apple) {
    result.userIdentifier = account->providerUserId;
    result.authorizationCode = SecureRandomHex(kIdBytes).value_or("");
  }
  return result;
}

void LocalSignInService::GoogleSignIn(bool silent, std::function<void(ProviderSignInResult)> done) {
  ProviderSignInResult result;
  // A silent sign-in does not call NextOutcome, so it neither follows the configured outcome nor
  // uses up a scripted one. It succeeds only if the account already exists.
  if (silent) {
    result = FindAccount(Provider::Google) != nullptr
                 ? Issue(Provider::Google, {})
                 : Failure(SignInStatus::Failed, "no account has signed in on this device");
  } else {
    result = Interactive(Provider::Google, {}, "the sign-in failed");
  }
  engine::Log().info("sign-in: Google {} sign-in {}", silent ? "silent" : "interactive",
                     result.status == SignInStatus::Success ? "succeeded" : "did not succeed");
  post_(Delivery(std::move(done), std::move(result)));
}

void LocalSignInService::InitSocial(std::function<void()> onInitialized,
                                    std::function<void(bool gameShown)> onHide) {
  // The local login has no screen of its own, so the game is never hidden.
  (void)onHide;
  // The flag is set when the posted task runs, not in this call. A SocialLogIn made before then is
  // refused.
  post_([this, onInitialized = std::move(onInitialized)] {
    socialInitialized_ = true;
    if (onInitialized)
      onInitialized();
  });
}

void LocalSignInService::ActivateSocialApp() {
  engine::Log().debug("sign-in: social app activation noted");
}

void LocalSignInService::SocialLogIn(const std::vector<std::string>& readPermissions,
                                     std::function<void(ProviderSignInResult)> done) {
  (void)readPermissions;
  ProviderSignInResult result;
  // Refused before Interactive, so a scripted outcome stays in line for the next attempt.
  if (!socialInitialized_) {
    result = Failure(SignInStatus::Failed, "the social login is not initialised");
  } else {
    result = Interactive(Provider::Social, {}, "the login failed");
  }
  post_(Delivery(std::move(done), std::move(result)));
}

void LocalSignInService::AppleCredentialStateFor(const std::string& userIdentifier,
                                                 std::function<void(AppleCredentialState)> done) {
  // The answer is fixed now, even though PumpApple delivers it later. NotFound covers both no
  // Apple account and an identifier that belongs to a different one.
  const Account* account = FindAccount(Provider::Apple);
  const AppleCredentialState state = account != nullptr && account->providerUserId == userIdentifier
                                         ? AppleCredentialState::Authorized
                                         : AppleCredentialState::NotFound;
  applePending_.push_back(Delivery(std::move(done), state));
}

void LocalSignInService::AppleQuickLogin(const std::string& hashedNonce,
                                         std::function<void(ProviderSignInResult)> done) {
  // Like the silent Google sign-in, this needs an existing account and leaves the scripted
  // outcomes alone. The nonce's hash is stored with the token for the later check.
  ProviderSignInResult result =
      FindAccount(Provider::Apple) != nullptr
          ? Issue(Provider::Apple, hashedNonce)
          : Failure(SignInStatus::Failed, "no Apple account has signed in on this device");
  applePending_.push_back(Delivery(std::move(done), std::move(result)));
}

void LocalSignInService::AppleLogin(int options, const std::string& hashedNonce,
                                    std::function<void(ProviderSignInResult)> done) {
  // Name and mail are never shared by the local account, whatever the options ask.
  (void)options;
  // The outcome is drawn here and not when pumped, so scripted outcomes follow the order of the
  // login calls.
  ProviderSignInResult result = Interactive(Provider::Apple, hashedNonce, "the login failed");
  applePending_.push_back(Delivery(std::move(done), std::move(result)));
}

void LocalSignInService::SetAppleRevokedHandler(std::function<void()> onRevoked) {
  // Local accounts are never revoked; the handler is kept so the call is honoured.
  appleRevoked_ = std::move(onRevoked);
}

void LocalSignInService::PumpApple() {
  std::vector<std::function<void()>> batch;
  // The list is emptied before the calls run. A callback may start another Apple request, which
  // appends to applePending_; looping over the member itself could then invalidate the iterators.
  // Such a request waits for the next pump.
  batch.swap(applePending_);
  for (auto& call : batch)
    call();
}

void LocalSignInService::SignInWithCredential(const AuthCredential& credential,
                                              std::function<void(AuthResult)> done) {
  AuthResult result;
  // The iterator stays usable until the erase below, because EnsureAccount changes accounts_ and
  // not tokens_.
  const auto it = tokens_.find(Sha256Hex(credential.token));
  // The end check comes before the entry is read. A token must come back with the provider it was
  // issued for. Apple also needs the raw nonce: if the login was given the SHA-256 hex of "abc",
  // rawNonce must be "abc". Other providers skip that test.
  if (credential.token.empty() || it == tokens_.end() ||
      it->second.provider != credential.provider) {
    result.error = "the credential is not valid";
  } else if (credential.provider == Provider::Apple &&
             Sha256Hex(credential.rawNonce) != it->second.hashedNonce) {
    result.error = "the nonce does not match the Apple login";
  } else if (Account* account = EnsureAccount(credential.provider); account == nullptr) {
    result.error = "the local account cannot be kept";
  } else {
    result.status = SignInStatus::Success;
    result.user = CloudUser{account->userId, credential.provider};
  }
  // A token signs in once, whatever the outcome.
  if (it != tokens_.end())
    tokens_.erase(it);
  if (result.status == SignInStatus::Success) {
    // Reached only on success, so a failed attempt leaves the earlier user signed in.
    current_ = result.user;
    Save();
  }
  // Names the provider and the outcome, and leaves out the token and the user id.
  engine::Log().info("sign-in: cloud sign-in with {} {}", ProviderName(credential.provider),
                     result.status == SignInStatus::Success ? "succeeded" : "failed");
  post_(Delivery(std::move(done), std::move(result)));
}

void LocalSignInService::SignOut() {
  // With nobody signed in there is nothing to change, so the file is not rewritten.
  if (!current_)
    return;
  // Only the current user is forgotten. The accounts stay, so signing in again gives the same
  // cloud user id.
  current_.reset();
  Save();
}

}  // namespace services
