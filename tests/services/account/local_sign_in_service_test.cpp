/*
 * Tests the sign-in service that keeps its accounts in a local JSON file. A sign-in has two
 * stages: a provider call yields a token, then SignInWithCredential exchanges that token for a
 * cloud user. Google, social and credential results arrive when the fixture's queue is run, while
 * Apple results wait for PumpApple. Opening the service again on the same folder stands for a
 * restart of the game, which is how the tests check what is kept, what is forgotten and how a
 * damaged file is handled.
 */
#include "services/account/local_sign_in_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "services/support/sha256.h"
#include "services/test_support.h"

namespace services {
namespace {

using testing::AsideCopies;
using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::TestFifo;
using testing::WriteText;

class LocalSignInTest : public ::testing::Test {
 protected:
  // Each call builds a new service on the same accounts file, so a second call sees what an
  // earlier service saved. The outcome sets how an interactive sign-in ends.
  std::unique_ptr<LocalSignInService> Open(SignInOutcome outcome = SignInOutcome::Success) {
    LocalSignInConfig config;
    config.accountsFile = folder.Path() / "accounts.json";
    config.outcome = outcome;
    return std::make_unique<LocalSignInService>(config, queue.Poster());
  }

  // Checks that nothing arrives before the queue runs and that the callback comes exactly once;
  // the second run is there to catch a repeated answer.
  ProviderSignInResult Google(LocalSignInService& service, bool silent) {
    std::optional<ProviderSignInResult> result;
    int calls = 0;
    service.GoogleSignIn(silent, [&](ProviderSignInResult r) {
      result = std::move(r);
      ++calls;
    });
    EXPECT_FALSE(result);
    queue.RunPending();
    queue.RunPending();
    EXPECT_EQ(calls, 1);
    return result.value_or(ProviderSignInResult{});
  }

  // Fails the test if the answer comes before the queue runs. If no answer comes at all, the
  // caller gets a default AuthResult, so callers check its status or user.
  AuthResult Auth(LocalSignInService& service, const AuthCredential& credential) {
    std::optional<AuthResult> result;
    service.SignInWithCredential(credential, [&](AuthResult r) { result = std::move(r); });
    EXPECT_FALSE(result);
    queue.RunPending();
    return result.value_or(AuthResult{});
  }

  // Interactive Google sign-in followed by the cloud sign-in, as the game runs them.
  std::optional<CloudUser> SignInWithGoogle(LocalSignInService& service) {
    const auto google = Google(service, false);
    if (google.status != SignInStatus::Success)
      return std::nullopt;
    // The last two fields are the raw nonce and the authorization code, which the Apple tests fill
    // in; a Google credential leaves them empty.
    return Auth(service, {Provider::Google, google.token, {}, {}}).user;
  }

  TempFolder folder;
  TaskQueue queue;
};

TEST_F(LocalSignInTest, SameAccountIsTheSameUserAcrossRuns) {
  std::optional<CloudUser> first;
  {
    auto service = Open();
    first = SignInWithGoogle(*service);
    ASSERT_TRUE(first);
    EXPECT_EQ(service->CurrentUser(), first);
  }
  auto service = Open();
  EXPECT_EQ(service->CurrentUser(), first) << "the signed-in user is kept from the last run";
  // Signing out clears the current user but not the account record, so the next sign-in finds the
  // same user again.
  service->SignOut();
  EXPECT_EQ(SignInWithGoogle(*service), first);
}

TEST_F(LocalSignInTest, ProvidersAreDifferentUsers) {
  auto service = Open();
  const auto google = SignInWithGoogle(*service);
  service->InitSocial({}, {});
  // Initialisation completes through the queue, so it must run before the log-in; a log-in made
  // earlier fails.
  queue.RunPending();
  ASSERT_TRUE(service->IsSocialInitialized());
  std::optional<ProviderSignInResult> social;
  service->SocialLogIn({"public_profile", "email"}, [&](ProviderSignInResult r) { social = r; });
  queue.RunPending();
  ASSERT_EQ(social->status, SignInStatus::Success);
  const auto socialUser = Auth(*service, {Provider::Social, social->token, {}, {}}).user;
  ASSERT_TRUE(google && socialUser);
  EXPECT_NE(google->userId, socialUser->userId);
  EXPECT_EQ(socialUser->provider, Provider::Social);
}

TEST_F(LocalSignInTest, InteractiveOutcomesReachTheCallerOnce) {
  struct Case {
    SignInOutcome outcome;
    SignInStatus status;
  };
  // Only a successful sign-in may carry a token; a cancelled or failed one must leave it empty.
  const Case cases[] = {{SignInOutcome::Success, SignInStatus::Success},
                        {SignInOutcome::Cancel, SignInStatus::Cancelled},
                        {SignInOutcome::Fail, SignInStatus::Failed}};
  for (const auto& c : cases) {
    auto service = Open(c.outcome);
    const auto result = Google(*service, false);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.token.empty(), c.status != SignInStatus::Success);
  }
}

TEST_F(LocalSignInTest, SilentSignInNeedsAnAccountSeenBefore) {
  auto service = Open();
  // The configured outcome is Success, yet this fails because no account has been recorded so far.
  EXPECT_EQ(Google(*service, true).status, SignInStatus::Failed);
  // The interactive sign-in records the account, and signing out keeps it, so the silent attempt
  // below can succeed and its token is good for a cloud sign-in.
  SignInWithGoogle(*service);
  service->SignOut();
  const auto silent = Google(*service, true);
  ASSERT_EQ(silent.status, SignInStatus::Success);
  EXPECT_TRUE(Auth(*service, {Provider::Google, silent.token, {}, {}}).user);
}

TEST_F(LocalSignInTest, CredentialsThatWereNotIssuedOrAreReusedFail) {
  auto service = Open();
  const auto google = Google(*service, false);
  const AuthCredential good{Provider::Google, google.token, {}, {}};
  // The order matters: the last case presents the real token under the wrong provider, and the
  // check after the loop depends on that attempt having been made.
  const AuthCredential cases[] = {
      {Provider::Google, "made-up-token", {}, {}},
      {Provider::Google, "", {}, {}},
      {Provider::Social, google.token, {}, {}},  // a Google token is no social token
  };
  for (const auto& credential : cases)
    EXPECT_EQ(Auth(*service, credential).status, SignInStatus::Failed);
  // The wrong-provider attempt used the token up.
  EXPECT_EQ(Auth(*service, good).status, SignInStatus::Failed);
  EXPECT_FALSE(service->CurrentUser());

  // The first token is spent, so a new sign-in is needed to get one that works. Its second use
  // must fail even though the first succeeded.
  const auto again = Google(*service, false);
  const AuthCredential fresh{Provider::Google, again.token, {}, {}};
  EXPECT_EQ(Auth(*service, fresh).status, SignInStatus::Success);
  EXPECT_EQ(Auth(*service, fresh).status, SignInStatus::Failed) << "a token signs in once";
}

TEST_F(LocalSignInTest, AppleAnswersOnlyWhenPumpedAndChecksTheNonce) {
  auto service = Open();
  const std::string rawNonce = "Nonce-0123456789abcdefghijklmnopq";
  std::optional<ProviderSignInResult> apple;
  // The log-in is given the hash of the nonce, while the later credential carries the raw text.
  // The service can accept the credential only if the raw text hashes to the same value.
  service->AppleLogin(3, Sha256Hex(rawNonce), [&](ProviderSignInResult r) { apple = r; });
  // Running the queue shows that Apple results do not travel through it; PumpApple alone delivers
  // them.
  queue.RunPending();
  EXPECT_FALSE(apple) << "Apple results wait for the pump";
  service->PumpApple();
  ASSERT_TRUE(apple);
  ASSERT_EQ(apple->status, SignInStatus::Success);
  EXPECT_FALSE(apple->userIdentifier.empty());
  EXPECT_FALSE(apple->authorizationCode.empty());

  // The token and code are genuine here, so the nonce alone makes this fail.
  EXPECT_EQ(Auth(*service, {Provider::Apple, apple->token, "other nonce", apple->authorizationCode})
                .status,
            SignInStatus::Failed);

  std::optional<ProviderSignInResult> again;
  // The quick log-in works because the earlier AppleLogin already recorded an account, even though
  // its cloud sign-in was refused. It supplies a fresh token for the attempt with the right nonce.
  service->AppleQuickLogin(Sha256Hex(rawNonce), [&](ProviderSignInResult r) { again = r; });
  service->PumpApple();
  ASSERT_EQ(again->status, SignInStatus::Success);
  EXPECT_EQ(again->userIdentifier, apple->userIdentifier);
  const auto user =
      Auth(*service, {Provider::Apple, again->token, rawNonce, again->authorizationCode}).user;
  ASSERT_TRUE(user);
  EXPECT_EQ(user->provider, Provider::Apple);

  std::optional<AppleCredentialState> known, unknown;
  // Both questions are asked before the pump, so one PumpApple call must answer them both.
  service->AppleCredentialStateFor(apple->userIdentifier, [&](auto s) { known = s; });
  service->AppleCredentialStateFor("someone-else", [&](auto s) { unknown = s; });
  service->PumpApple();
  EXPECT_EQ(known, AppleCredentialState::Authorized);
  EXPECT_EQ(unknown, AppleCredentialState::NotFound);
}

TEST_F(LocalSignInTest, QuickAppleLoginWithoutAnAccountFails) {
  auto service = Open();
  std::optional<ProviderSignInResult> result;
  // Like a silent Google sign-in, the quick log-in needs an account seen before, and this folder
  // has none.
  service->AppleQuickLogin(Sha256Hex("n"), [&](ProviderSignInResult r) { result = r; });
  service->PumpApple();
  EXPECT_EQ(result->status, SignInStatus::Failed);
}

TEST_F(LocalSignInTest, SocialLoginBeforeItsInitialisationFails) {
  auto service = Open();
  std::optional<ProviderSignInResult> result;
  // InitSocial is never called here. The failure still arrives as an ordinary result once the
  // queue runs.
  service->SocialLogIn({"public_profile"}, [&](ProviderSignInResult r) { result = r; });
  queue.RunPending();
  EXPECT_EQ(result->status, SignInStatus::Failed);
}

TEST_F(LocalSignInTest, TokensNeverReachTheFileOrTheLog) {
  // The capture starts before the service opens, so messages from start-up are searched too.
  LogCapture log;
  auto service = Open();
  const auto google = Google(*service, false);
  Auth(*service, {Provider::Google, google.token, {}, {}});
  std::optional<ProviderSignInResult> apple;
  service->AppleLogin(3, Sha256Hex("raw"), [&](ProviderSignInResult r) { apple = r; });
  service->PumpApple();
  Auth(*service, {Provider::Apple, apple->token, "raw", apple->authorizationCode});

  const std::string file = ReadText(folder.Path() / "accounts.json");
  const std::string text = log.Text();
  // The hash of the Google token is searched for as well, so storing or logging a token in hashed
  // form also fails the test.
  for (const std::string& secret :
       {google.token, apple->token, apple->authorizationCode, Sha256Hex(google.token)}) {
    // An empty string is found at position 0 of any text, so without this check a missing token
    // would look like a leaked one.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(file.find(secret), std::string::npos);
    EXPECT_EQ(text.find(secret), std::string::npos);
  }
}

TEST_F(LocalSignInTest, SignOutLastsAcrossARestart) {
  {
    // The inner scope ends the first service before the next one reads the file, so the sign-out
    // must have been saved to it.
    auto service = Open();
    SignInWithGoogle(*service);
    service->SignOut();
  }
  EXPECT_FALSE(Open()->CurrentUser());
}

// Each case puts one kind of damage in the file and names the words the log must use for it.
// Entries are counted from 0, so the null after one good entry is reported as entry 1. One bad
// entry is enough for the whole file to be set aside, even when another entry is sound.
TEST_F(LocalSignInTest, DamagedAccountsAreKeptAsideAndSignInGoesOn) {
  // A number where a text belongs once threw out of the service at every start.
  const std::string good =
      R"({"provider": "Google", "account": "player", "provider_user_id": "p1", "user_id": "u1"})";
  struct Case {
    std::string contents;
    std::string said;
  };
  const Case cases[] = {
      {R"({"accounts": [{"provider": "Google", "account": "player", "provider_user_id": 5,)"
       R"( "user_id": "u1"}]})",
       "field \"provider_user_id\" of entry 0 of \"accounts\""},
      {R"({"accounts": [)" + good + R"(], "current_user": {"provider": 1, "user_id": "u1"}})",
       "field \"provider\" of \"current_user\""},
      {R"({"accounts": [)" + good + R"(], "current_user": "u1"})", "\"current_user\""},
      {R"({"accounts": {"Google": 1}})", "\"accounts\""},
      {R"({"accounts": [)" + good + R"(, null]})", "entry 1 of \"accounts\""},
      {R"({"accounts": [{"provider": "Pigeon Post", "account": "player", "provider_user_id": "p",)"
       R"( "user_id": "u"}]})",
       "the unknown provider \"Pigeon Post\""},
      {R"({"accounts": [{"provider": "Google", "account": "player", "provider_user_id": "",)"
       R"( "user_id": "u"}]})",
       "field \"provider_user_id\" of entry 0 of \"accounts\""},
      {"{\"accounts\": ", "is not valid JSON"},
  };
  const auto file = folder.Path() / "accounts.json";
  for (const Case& c : cases) {
    // This also replaces the accounts file that the previous case's sign-in left behind.
    WriteText(file, c.contents);
    std::unique_ptr<LocalSignInService> service;
    LogCapture log;
    service = Open();
    // No user is taken from a damaged file, even where current_user has a readable user_id beside
    // the bad provider.
    EXPECT_FALSE(service->CurrentUser()) << c.contents;
    EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    EXPECT_TRUE(log.Contains(c.said)) << c.said << " in " << log.Text();
    const auto aside = AsideCopies(folder.Path(), "accounts.json");
    // Exactly one copy is expected, which holds for later cases only because the loop removes its
    // copies at the end.
    ASSERT_EQ(aside.size(), 1u) << c.contents;
    EXPECT_EQ(ReadText(aside[0]), c.contents) << "kept whole for a person";
    EXPECT_TRUE(SignInWithGoogle(*service)) << "a new account is made";
    for (const auto& copy : aside)
      std::filesystem::remove(copy);
  }
}

TEST_F(LocalSignInTest, AccountsFileThatIsAFifoNeitherHangsNorStopsTheSignIn) {
  const TestFifo fifo(folder.Path() / "accounts.json");
  ASSERT_TRUE(fifo.Made());
  LogCapture log;
  std::unique_ptr<LocalSignInService> service;
  // Reading a FIFO with no writer would wait forever, so the service is opened under a guard that
  // detects blocking.
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] { service = Open(); }));
  ASSERT_TRUE(service);
  EXPECT_TRUE(log.Contains("is a FIFO, not a regular file")) << log.Text();
  // A full sign-in must still work with the FIFO having stood where the accounts file belongs.
  EXPECT_TRUE(SignInWithGoogle(*service));
}

}  // namespace
}  // namespace services
