/*
 * Links the invited helper's saved field and its mirror.
 */
#include "playerdata/records/helper_data.h"

#include "playerdata/user_data_system.h"

void HelperData::Create() {
  // Released first so that repeated calls keep a single write-back.
  binding_.Dispose();
  InviteHelperProperty.Set(InviteHelper);
  binding_ = InviteHelperProperty.Subscribe([this](int value) {
    InviteHelper = value;
    UserDataSystem::RequestSave();
  });
}
