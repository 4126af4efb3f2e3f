/*
 * Runs the platform login wrapper against a local sign-in service, with a task queue in the place
 * of the main thread. A login goes from the wrapper to the service, comes back through the `post`
 * function the service was built with, and is then handed to the main queue by the hook, so the
 * outcome of a sign-in shows after the test has drained the queue. Accounts and preferences are
 * files in one folder, so two runs over the same folder act as two starts of the game. The last
 * test covers the nonce helpers, which need none of this.
 */
#include "platform/vh_platform_login_prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/prefs.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "services/account/local_sign_in_service.h"
#include "services/support/task_queue.h"

namespace {

using Type = VhPlatformLoginProp::LoginPlatformType;
using services::SignInOutcome;

// One run of the game: its sign-in service (over the accounts file), its preferences and the
// wrapper. Completions reach the wrapper through `post`, from whatever thread it runs them on.
struct GameRun {
  GameRun(const std::filesystem::path& folder, services::TaskQueue& main, services::PostTask post)
      : prefs(folder / "prefs.json"),
        service({folder / "accounts.json"}, std::move(post)),
        login(service, hooks) {
    hooks.postToMain = main.Poster();
    // The wrapper gets the address of this object's own prefs, so a GameRun has to stay where it
    // was built; Start returns it on the heap for that reason too.
    login.SetPrefs(&prefs);
  }
  // Members are built in this order, so the preferences, service and hooks exist before login is
  // given them, and login is destroyed first.
  engine::Prefs prefs;
  services::LocalSignInService service;
  PlatformHooks hooks;
  VhPlatformLoginProp login;
};

class SignIn : public ::testing::Test {
 protected:
  void SetUp() override { engine::SetLogLevel(spdlog::level::off); }
  // Sets info whatever the level was before SetUp.
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  // An empty `post` puts the service's completions on the fixture's queue. Calling this again
  // opens the same folder, so the new run finds the accounts and preferences the last one left.
  std::unique_ptr<GameRun> Start(services::PostTask post = {}) {
    if (!post) {
      post = queue.Poster();
    }
    return std::make_unique<GameRun>(data.Path(), queue, std::move(post));
  }
  void Drain() {
    // One task may post the next: the service's completion is queued first, and the wrapper's
    // hand-over to the main thread is queued from inside it. Four passes cover such a chain even
    // where one pass runs just the tasks already waiting.
    for (int i = 0; i < 4; ++i) {
      queue.RunPending();
    }
  }

  engine::testing::TempFolder data;
  services::TaskQueue queue;
};

TEST_F(SignIn, InteractiveSignInAnswersOnceWithTheUserOrNone) {
  struct Case {
    SignInOutcome outcome;
    bool signedIn;
  };
  for (const Case& c : {Case{SignInOutcome::Success, true}, Case{SignInOutcome::Cancel, false},
                        Case{SignInOutcome::Fail, false}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // A folder of its own for each case: the platform name stored by the successful case would
    // otherwise still be there when the cancelled one expects "".
    engine::testing::TempFolder folder;
    GameRun run(folder.Path(), queue, queue.Poster());
    run.service.PushOutcome(c.outcome);
    std::vector<std::optional<services::CloudUser>> answers;
    run.login.Login(Type::Google, [&answers](auto user) { answers.push_back(user); });
    // The state changes inside the Login call, before any completion has run, and goes back to
    // None with the answer however the sign-in ends.
    EXPECT_EQ(run.login.state, VhPlatformLoginProp::LoginState::Login);
    Drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].has_value(), c.signedIn);
    EXPECT_EQ(run.login.fUser.has_value(), c.signedIn);
    EXPECT_EQ(run.login.state, VhPlatformLoginProp::LoginState::None);
    EXPECT_EQ(run.prefs.GetString(VhPlatformLoginProp::LoginPlatformKey),
              c.signedIn ? "Google" : "");
  }
}

TEST_F(SignIn, ASecondSignInWhileOneRunsIsRefusedAndTheFirstStillAnswers) {
  auto run = Start();
  std::vector<std::string> answers;
  run->login.Login(Type::Google,
                   [&answers](auto user) { answers.push_back(user ? "first" : "-"); });
  run->login.Login(Type::Google,
                   [&answers](auto user) { answers.push_back(user ? "second" : "refused"); });
  Drain();
  // The refusal comes first although it was asked second, so it does not wait for the running
  // sign-in.
  EXPECT_EQ(answers, (std::vector<std::string>{"refused", "first"}));
}

TEST_F(SignIn, AGooglePlayerIsSignedInAgainSilentlyAtTheNextStartEvenAfterSigningOut) {
  std::string userId;
  {
    // The inner block ends the first run before the second opens the same files.
    auto run = Start();
    run->login.Login(Type::Google, [](auto) {});
    Drain();
    ASSERT_TRUE(run->login.fUser);
    userId = run->login.fUser->userId;
    run->login.Logout();
    EXPECT_FALSE(run->login.fUser);
  }
  auto run = Start();
  // Set before the init, so that the sign-in it starts already carries the client id.
  run->login.SetWebClientId("client-7");
  // Logout cleared the user but left the stored platform name, and that name makes this call start
  // a silent sign-in.
  run->login.InitPlatformLogin();
  EXPECT_FALSE(run->login.fUser) << "signed out for that run";
  Drain();
  ASSERT_TRUE(run->login.fUser);
  const auto& google = run->service.GoogleConfiguration();
  EXPECT_EQ(google.webClientId, "client-7") << "the setting reaches the Google sign-in";
  EXPECT_TRUE(google.requestIdToken && google.requestEmail && !google.useGameSignIn);
  EXPECT_EQ(run->login.fUser->userId, userId) << "the same account is the same cloud user";
}

TEST_F(SignIn, AFailedSilentSignInLeavesTheKeptUserAsItWas) {
  auto run = Start();
  // Writing the key by hand leads the init into the silent path in a folder without accounts, so
  // the sign-in has to fail.
  run->prefs.SetString(VhPlatformLoginProp::LoginPlatformKey, "Google");
  run->login.InitPlatformLogin();  // no account has signed in on this device
  Drain();
  EXPECT_FALSE(run->login.fUser);
  EXPECT_EQ(run->login.state, VhPlatformLoginProp::LoginState::None);
}

TEST_F(SignIn, CompletionsFromAnotherThreadReachTheGameOnlyOnTheMainThread) {
  // The provider finishes on a thread of its own, as a real one may.
  auto run = Start([](services::Task task) { std::thread(std::move(task)).join(); });
  const auto mainThread = std::this_thread::get_id();
  std::optional<std::thread::id> answeredOn;
  run->login.Login(Type::Google, [&answeredOn](auto) { answeredOn = std::this_thread::get_id(); });
  // By now the completion has already run elsewhere; a wrapper that answered directly from it
  // would have set this.
  EXPECT_FALSE(answeredOn);
  EXPECT_FALSE(run->login.fUser) << "nothing changes before the main thread runs it";
  Drain();
  EXPECT_EQ(answeredOn, mainThread);
  EXPECT_TRUE(run->login.fUser);
  EXPECT_EQ(run->prefs.GetString(VhPlatformLoginProp::LoginPlatformKey), "Google");
}

TEST(SignInNonce, RawNoncesUseTheAlphabetAndTheirHashIsLowerCaseHex) {
  // 64 characters: ten digits, 25 capitals without 'W', 26 small letters and three marks.
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  for (int i = 0; i < 50; ++i) {
    const std::string nonce = VhPlatformLoginProp::GenerateRandomString(32);
    ASSERT_EQ(nonce.size(), 32u);
    EXPECT_EQ(nonce.find_first_not_of(alphabet), std::string::npos) << nonce;
    EXPECT_EQ(nonce.find('W'), std::string::npos);
  }
  for (const int length : {0, -1}) {
    try {
      VhPlatformLoginProp::GenerateRandomString(length);
      // Reached when nothing was thrown; zero is refused just like a negative length.
      ADD_FAILURE() << length;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Expected nonce to have positive length");
    }
  }
  for (const std::string raw : {"", "abc"}) {
    const std::string hashed = VhPlatformLoginProp::GenerateSHA256NonceFromRawNonce(raw);
    EXPECT_EQ(hashed.size(), 64u);
    EXPECT_EQ(hashed.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  // The published SHA-256 test value for "abc". The size and alphabet checks above would pass for
  // any 32-byte hash written as hex.
  EXPECT_EQ(VhPlatformLoginProp::GenerateSHA256NonceFromRawNonce("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
