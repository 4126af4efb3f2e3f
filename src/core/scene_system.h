#pragma once

// Scene changes; so far it loads no scene.
class SceneSystem {
 public:
};
