#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One reward shown as an item: its icon and its amount. Only what the HUD's mission strip needs
// is here; the collection screens add the grade frame and the costume look.
class ItemArticle : public engine::Component {
 public:
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> countText;

  // A reward element (reward type, id, costume grade, amount) and an optional caption.
  void Set(int type, int idx, int grade, const engine::BigInteger& count, const std::string& text);

  int Type() const { return type_; }
  int Idx() const { return idx_; }
  int Grade() const { return grade_; }
  const engine::BigInteger& Count() const { return count_; }

 private:
  int type_ = -1;
  int idx_ = -1;
  int grade_ = 0;
  engine::BigInteger count_;
};
