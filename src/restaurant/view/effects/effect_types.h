#pragma once

#include "restaurant/view/effects/effect.h"

// The effect types that only play their particles. Each names its template and layer.

class ClickEffect02 : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/Click02", true, false};
};

// The sparkle of a staff cat's instant cook, following the cat.
class DirectMakeEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/MenuComplete", false, false};
};

class FacilityEarnGoldEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityEarnGold", false, false};
};

class FacilityEndChangeClawSecond : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityEndChangeClawSecond", false,
                                                  false};
};

class FacilityEndChangeClawThird : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityEndChangeClawThird", false,
                                                  false};
};

class FacilityOpenEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityOpen", false, false};
};

class FacilitySlotEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/SlotCitizen", false, false};
};

class SlotClearEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/SlotClear", false, false};
};

// The flash at the screen's centre when a new stage opens.
class StageOpenEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/StageOpen", true, false};
};

class StarTrailEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/StarTrail", false, false};
};

// The burst over a machine line on every level change; pooled, returned after 0.7 s.
class UpgradeEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/SlotUpgrade", true, false};
  static constexpr float kAutoReturnSeconds = 0.7f;
};
