/*
 * Looks up text by key and keeps started labels in a shared list, so that RefreshAll can set them
 * all again from the current table.
 */
#include "ui/framework/components/localize_string.h"

#include <algorithm>

#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"

std::string UiTables::Text(std::string_view key) {
  const auto* table = Table<Varnholt::Localize>();
  // Without a table the key stays visible: "shop" gives "empty!!shop".
  if (table == nullptr) {
    return "empty!!" + std::string(key);
  }
  return Varnholt::LocalizeExtention::GetString(*table, key);
}

void LocalizeString::OnStart() {
  const bool listed = std::any_of(Localizelist.begin(), Localizelist.end(),
                                  [this](const auto& entry) { return entry.Get() == this; });
  if (!listed) {
    Localizelist.emplace_back(this);
  }
  RefreshText();
}

void LocalizeString::RefreshText() {
  if (auto* label = GetComponent<engine::Text>()) {
    label->SetText(UiTables::Text(keyLocalize));
  }
}

// Leaves keyLocalize unchanged, so the next refresh replaces this text with the key's.
void LocalizeString::SetText(const std::string& text) {
  if (auto* label = GetComponent<engine::Text>()) {
    label->SetText(text);
  }
}

void LocalizeString::RefreshAll() {
  // A refresh may start other labels; walk a copy so the list can grow meanwhile.
  const std::vector<engine::Handle<LocalizeString>> entries = Localizelist;
  for (const auto& entry : entries) {
    // Handles of destroyed labels stay listed and are skipped here.
    if (LocalizeString* label = entry.Get()) {
      label->RefreshText();
    }
  }
}
