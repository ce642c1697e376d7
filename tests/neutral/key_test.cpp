#include "app/launcher_class.h"
#include "null_launcher.h"
#include "tests/case_name.h"

#include <stdexcept>

namespace {

using Kind = NullRecord::Kind;

struct KeyCase {
    const char* Name;
    Word Key;
    TShiftState Shift;
    // Independent of Presses: Enter runs a press and still goes on to the field.
    bool ReachesTheField;
    std::size_t Presses;
};

// Tab and Escape are held back with or without Shift, but Ctrl Tab goes through. A key code of 0
// from the backend is passed on too, since there it does not mean that a handler took the key.
const KeyCase kKeys[] = {
    { "Enter", vkReturn, 0, true, 1 },
    { "Ctrl Alt Shift Enter", vkReturn, ssCtrl | ssAlt | ssShift, true, 1 },
    { "a letter", 'A', 0, true, 0 },
    { "a key the backend has no code for", 0, 0, true, 0 },
    { "Tab", vkTab, 0, false, 0 },
    { "Shift Tab", vkTab, ssShift, false, 0 },
    { "Ctrl Tab", vkTab, ssCtrl, true, 0 },
    { "Escape", vkEscape, 0, false, 0 },
    { "Shift Escape", vkEscape, ssShift, false, 0 },
};

class KeyInTheField : public NullLauncher, public testing::WithParamInterface<KeyCase> { };

// The window's one tab stop: Tab has nowhere to go and Escape nothing to cancel.
TEST_P(KeyInTheField, GoesOnToTheFieldUnlessItHasNothingToDo)
{
    const auto& c = GetParam();
    Field().Key(c.Key, c.Shift);
    EXPECT_EQ(Field().Reached.size(), c.ReachesTheField ? 1U : 0U);
    EXPECT_EQ(Presses(), c.Presses);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyInTheField, testing::ValuesIn(kKeys), [](const auto& info) { return CaseName(info.param.Name); });

// The launcher's design bound to handlers that a test chooses.
class TestForm : public TForm {
public:
    explicit TestForm(const LauncherHandlers& handlers)
    {
        // The four pictures share one pointer because these tests never use it. The design has to
        // be loaded before Show, so that a FormShow handler is bound in time to run.
        LoadDesign("main.design", LauncherClass({ &image_, &image_, &image_, &image_, &edit_ }, handlers));
        Show();
    }

    NullWindow& Window() const { return NullWindow::Of(Handle()); }
    NullField& Field() const { return *Window().Fields.at(0); }

private:
    TImage* image_ = nullptr;
    TEdit* edit_ = nullptr;
};

using BoundHandler = NullLauncher;

TEST_F(BoundHandler, AKeySetToZeroNeverReachesTheField)
{
    std::vector<Word> seen;
    TestForm form({ .RegKeyEditKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen.push_back(key);
        // Zeroing the key through the reference is how a handler keeps it from the field.
        if (key == 'A')
            key = 0;
    } });
    for (const Word key : { Word { 'A' }, Word { 'B' }, Word { 0 }, vkTab })
        form.Field().Key(key);
    EXPECT_EQ(seen, (std::vector<Word> { 'A', 'B', 0, vkTab }));
    // 'A' was zeroed by the handler and Tab is held back after the handler has seen it. The key
    // that was 0 from the start arrives unchanged.
    EXPECT_EQ(form.Field().Reached, (std::vector<Word> { 'B', 0 }));
}

TEST_F(BoundHandler, ThatFailsShowsTheErrorBoxAndTheNextOneRuns)
{
    int shown = 0;
    TestForm form({
        .FormShow = [&](TObject*) { ++shown; },
        .BtnImageClick = [](TObject*) { throw std::runtime_error("no page"); },
    });
    NullRecords().clear();
    for (int i = 0; i < 2; ++i) {
        form.Window().Events.PressAsked(ButtonPlace(form.Window()));
        form.Window().RunTurns();
    }
    const auto boxes = Recorded(Kind::ErrorBox);
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes.front().Text, Application->Title() + ": no page");
    EXPECT_EQ(shown, 1);
}

// Focus as a toolkit reports it: gained by a click or otherwise, lost to the window's own
// inactivity or for good.
struct FocusStep {
    enum { Gained, GainedByClick, LostForAWhile, LostForGood } What;
};

struct FocusCase {
    const char* Name;
    std::vector<FocusStep> Steps;
    // Counts the selections the steps add, without the one made by the first focus.
    int Selections;
};

const FocusCase kFocusCases[] = {
    { "coming back to an inactive window", { { FocusStep::LostForAWhile }, { FocusStep::Gained } }, 0 },
    { "coming back after the focus left", { { FocusStep::LostForGood }, { FocusStep::Gained } }, 1 },
    { "a click after the focus left", { { FocusStep::LostForGood }, { FocusStep::GainedByClick } }, 0 },
};

class FocusOfTheField : public NullLauncher, public testing::WithParamInterface<FocusCase> { };

TEST_P(FocusOfTheField, SelectsTheWholeTextOnlyWhenItComesFromElsewhereWithoutAClick)
{
    // The first focus selects the whole text and sets the baseline of 1. Leaving for good and
    // coming back without a click must then give 2; the other two cases stay at 1.
    Field().Events.FocusGained(false);
    ASSERT_EQ(Field().Selections, 1);
    for (const FocusStep& step : GetParam().Steps)
        switch (step.What) {
        case FocusStep::Gained: Field().Events.FocusGained(false); break;
        case FocusStep::GainedByClick: Field().Events.FocusGained(true); break;
        case FocusStep::LostForAWhile: Field().Events.FocusLost(true); break;
        case FocusStep::LostForGood: Field().Events.FocusLost(false); break;
        }
    EXPECT_EQ(Field().Selections, 1 + GetParam().Selections);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FocusOfTheField, testing::ValuesIn(kFocusCases), [](const auto& info) { return CaseName(info.param.Name); });

} // namespace
