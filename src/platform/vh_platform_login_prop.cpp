#include "platform/vh_platform_login_prop.h"

void VhPlatformLoginProp::InitPlatformLogin() {
  fUser = signIn_.CurrentUser();
}
