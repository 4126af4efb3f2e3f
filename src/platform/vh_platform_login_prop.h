#pragma once

#include <optional>

#include "services/account/sign_in_service.h"

// Signs the player into the cloud authentication service. So far only the start-up step:
// the signed-in user the service kept from an earlier run. Restoring a provider's sign-in,
// logging in and out come with the data-save screen that needs them.
class VhPlatformLoginProp {
 public:
  enum class LoginState { None = 0, Login = 1 };

  // The service must outlive this.
  explicit VhPlatformLoginProp(services::SignInService& signIn) : signIn_(signIn) {}

  // From the root's data load, before the save is read.
  void InitPlatformLogin();

  // The signed-in user, or none.
  std::optional<services::CloudUser> fUser;
  LoginState state = LoginState::None;

 private:
  services::SignInService& signIn_;
};
