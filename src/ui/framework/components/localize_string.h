#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "masterdata/tables.h"

// Where the UI components read the master data: the loaded data asset, unless the root (or a
// test) hands over its own set.
class UiTables {
 public:
  static void SetSource(std::function<const Varnholt::Tables*()> source) {
    source_ = std::move(source);
  }
  static const Varnholt::Tables* Get() {
    return source_ ? source_() : Varnholt::Tables::Instance();
  }
  template <class T>
  static const T* Table() {
    const Varnholt::Tables* tables = Get();
    return tables != nullptr ? tables->GetTable<T>() : nullptr;
  }
  // The text of key in the player's language; "empty!!" and the key without texts loaded.
  static std::string Text(std::string_view key);

 private:
  static inline std::function<const Varnholt::Tables*()> source_;
};

// Shows the text of a fixed localisation key on the label of its object, in the player's
// language, from its first frame on and again after every language change.
class LocalizeString : public engine::Component {
 public:
  std::string keyLocalize = "str_error";

  // Every label that has run since the list was last emptied, each once. Entries of destroyed
  // labels read as empty until the scene that held them is released.
  static inline std::vector<engine::Handle<LocalizeString>> Localizelist;

  void RefreshText();
  // Shows text as given; the key stays, so the next refresh brings the key's text back.
  void SetText(const std::string& text);

  // The language change: every live label re-reads its key, dead entries are skipped.
  static void RefreshAll();

 protected:
  void OnStart() override;
};
