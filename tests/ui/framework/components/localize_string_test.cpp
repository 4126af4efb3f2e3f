/*
 * Checks that LocalizeString fills the label beside it on its first frame, and that RefreshAll
 * rewrites the registered labels after a language change. A test builds labels through MakeLabel,
 * sets the fixture's language and steps frames before reading the text back. A component enters
 * the static Localizelist when it first runs, not when it is added, so the list's size tells how
 * many have run. The expected sizes count only the test's own labels, so the list has to be empty
 * when a test starts.
 */
#include "ui/framework/components/localize_string.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

class LocalizeStringTest : public uitest::UiFrameworkTest {
 protected:
  // A label with a localized key; key nullptr keeps the component's default.
  engine::Text& MakeLabel(const std::string& name, const char* key,
                          engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = MakeUi(name, parent);
    auto& text = object.AddComponent<engine::Text>();
    // Stands for untouched text: a label that still shows it has not been written to by its
    // component.
    text.SetText("from the asset");
    auto& localized = object.AddComponent<LocalizeString>();
    if (key != nullptr) {
      // Setting the key after AddComponent is early enough, because the key is not read before the
      // first frame.
      localized.keyLocalize = key;
    }
    return text;
  }
};

TEST_F(LocalizeStringTest, FirstFrameShowsTheKeysTextInThePlayersLanguage) {
  struct Case {
    const char* key;
    Config::Language language;
    const char* shown;
  };
  const Case cases[] = {
      {nullptr, Config::Language::en, "Something went wrong"},
      {"str_confirm", Config::Language::en, "OK"},
      {"str_confirm", Config::Language::ko, "확인"},
      {"str_not_there", Config::Language::en, "empty!!str_not_there"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key != nullptr ? c.key : "<default>");
    language = c.language;
    engine::Text& label = MakeLabel("Label" + std::to_string(n++), c.key);
    EXPECT_EQ(label.String(), "from the asset");  // not before its first frame
    Frames(1);
    EXPECT_EQ(label.String(), c.shown);
  }
}

TEST_F(LocalizeStringTest, LanguageChangeRedrawsEveryLabelThatHasRun) {
  engine::Text& shown = MakeLabel("Shown", "str_confirm");
  engine::Text& composed = MakeLabel("Composed", "str_confirm");
  engine::SceneObject& hiddenScreen = MakeUi("HiddenScreen");
  // The parent is switched off before the label is added, so the label's component gets no frame.
  hiddenScreen.SetActive(false);
  engine::Text& neverRun = MakeLabel("NeverRun", "str_confirm", &hiddenScreen);
  Frames(1);
  // The key stays str_confirm; only the shown text differs, which gives the refresh something to
  // overwrite.
  composed.Owner().GetComponent<LocalizeString>()->SetText("3 / 10");

  language = Config::Language::ko;
  LocalizeString::RefreshAll();

  EXPECT_EQ(shown.String(), "확인");
  EXPECT_EQ(composed.String(), "확인");  // a text set by code gives way to the key again
  EXPECT_EQ(neverRun.String(), "from the asset");
  EXPECT_EQ(LocalizeString::Localizelist.size(), 2u);

  // Once its screen is shown it runs, registers and reads the current language.
  hiddenScreen.SetActive(true);
  Frames(1);
  EXPECT_EQ(neverRun.String(), "확인");
  EXPECT_EQ(LocalizeString::Localizelist.size(), 3u);
}

TEST_F(LocalizeStringTest, LabelsOfADestroyedScreenAreSkipped) {
  engine::SceneObject& screen = MakeUi("Screen");
  MakeLabel("Gone", "str_confirm", &screen);
  engine::Text& kept = MakeLabel("Kept", "str_confirm");
  Frames(1);
  engine::Destroy(screen);
  Frames(1);
  // The destroyed label's entry is still counted here, so RefreshAll has to step over it to reach
  // the one that was kept.
  ASSERT_EQ(LocalizeString::Localizelist.size(), 2u);

  language = Config::Language::ko;
  LocalizeString::RefreshAll();
  EXPECT_EQ(kept.String(), "확인");
}

TEST_F(LocalizeStringTest, ShownAgainALabelRegistersOnce) {
  engine::Text& label = MakeLabel("Label", "str_confirm");
  Frames(1);
  label.Owner().SetActive(false);
  Frames(1);
  label.Owner().SetActive(true);
  Frames(2);
  EXPECT_EQ(LocalizeString::Localizelist.size(), 1u);
}

TEST_F(LocalizeStringTest, ObjectWithoutALabelRegistersAndChangesNothing) {
  engine::SceneObject& object = MakeUi("NoLabel");
  object.AddComponent<LocalizeString>().keyLocalize = "str_confirm";
  Frames(1);
  // Registration does not depend on a Text being present, so the refresh also meets entries that
  // have nothing to write to.
  EXPECT_EQ(LocalizeString::Localizelist.size(), 1u);
  LocalizeString::RefreshAll();
  EXPECT_EQ(object.GetComponent<engine::Text>(), nullptr);
}

}  // namespace
