#pragma once

// Effect service; so far it holds no effects.
class EffectSystem {
 public:
};
