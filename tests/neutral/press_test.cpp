#include "app/notices.h"
#include "handoff/page_address.h"
#include "null_launcher.h"
#include "tests/case_name.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

using Kind = NullRecord::Kind;

TEST_F(NullLauncher, ShowingSwitchesCaptionAndTitleAndFocusesTheFieldWithThePrompt)
{
    // The fixture sets the startup title for the suite, so finding the shown title here proves
    // that showing the form switched it.
    EXPECT_EQ(Window().Caption(), kShownTitle);
    EXPECT_EQ(NullTitle(), kShownTitle);
    EXPECT_TRUE(Field().Focused);
}

// Mouse input as a toolkit reports it, on the launch button and around it.
struct MouseCase {
    const char* Name;
    // Works on the window's events directly. The flag given to MouseDown marks the second press of
    // a double click.
    std::function<void(NullWindow&, const TImage& button)> Input;
    std::size_t Presses;
};

TPoint Centre(const TImage& image)
{
    const TRect& b = image.BoundsRect;
    return { b.Left + b.Width / 2, b.Top + b.Height / 2 };
}

// The rows run from Top to Top + Height - 1, so this point is on the first row outside.
TPoint Below(const TImage& image)
{
    return { Centre(image).X, image.BoundsRect.Top + image.BoundsRect.Height };
}

const MouseCase kMouseCases[] = {
    { "a click",
        [](NullWindow& w, const TImage& b) { w.Events.MouseDown(Centre(b), false), w.Events.MouseUp(Centre(b)); }, 1 },
    { "released outside",
        [](NullWindow& w, const TImage& b) { w.Events.MouseDown(Centre(b), false), w.Events.MouseUp(Below(b)); }, 0 },
    { "pressed outside",
        [](NullWindow& w, const TImage& b) { w.Events.MouseDown(Below(b), false), w.Events.MouseUp(Centre(b)); }, 0 },
    { "a double click",
        [](NullWindow& w, const TImage& b) {
            w.Events.MouseDown(Centre(b), false), w.Events.MouseUp(Centre(b));
            // The flagged press does not start a click, so the release after it finds nothing to
            // complete and the count stays at 1.
            w.Events.MouseDown(Centre(b), true), w.Events.MouseUp(Centre(b));
        },
        1 },
    { "a release with no press", [](NullWindow& w, const TImage& b) { w.Events.MouseUp(Centre(b)); }, 0 },
    { "pressed by assistive technology",
        [](NullWindow& w, const TImage&) { w.Events.PressAsked(ButtonPlace(w)), w.RunTurns(); }, 1 },
    { "pressed by assistive technology past the pictures",
        [](NullWindow& w, const TImage&) { w.Events.PressAsked(w.Layout().Pictures.size()), w.RunTurns(); }, 0 },
};

class MouseOnTheButton : public NullLauncher, public testing::WithParamInterface<MouseCase> { };

TEST_P(MouseOnTheButton, RunsAPressOnlyForACompleteClick)
{
    // Only the request by assistive technology needs the event loop to turn; the mouse cases run
    // their press inside the release.
    GetParam().Input(Window(), *form_->BtnImage);
    EXPECT_EQ(Presses(), GetParam().Presses);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MouseOnTheButton, testing::ValuesIn(kMouseCases),
    [](const auto& info) { return CaseName(info.param.Name); });

TEST_F(NullLauncher, APressShowsThePressedPicturePausesThenHandsOffAtRest)
{
    const TBitmap* pressed = form_->DownBtnImage->Picture.Bitmap();
    const TBitmap* released = form_->UpBtnImage->Picture.Bitmap();
    Field().Typed = "  ABCD 1234 ";
    // The whole action runs inside this call, pause included, so the records are complete when it
    // returns.
    Field().Key(vkReturn);

    const TRect button = form_->BtnImage->BoundsRect;
    const auto& r = NullRecords();
    // The exact count matters: it rules out extra redraws. The released picture is only asked for
    // before the hand-off and not yet painted, which is why there is no second Paint.
    ASSERT_EQ(r.size(), 4U);
    EXPECT_EQ(std::make_tuple(r[0].What, r[0].Picture), std::make_tuple(Kind::Invalidate, pressed));
    EXPECT_EQ(std::make_tuple(r[1].What, r[1].Picture), std::make_tuple(Kind::Paint, pressed));
    EXPECT_EQ(std::make_tuple(r[2].What, r[2].Picture), std::make_tuple(Kind::Invalidate, released));
    EXPECT_EQ(
        std::make_tuple(r[3].What, r[3].Text), std::make_tuple(Kind::Open, std::string(BaseAddress()) + "ABCD 1234"));
    // The three redraw records must cover the button and nothing else. The fourth is the opened
    // address, which has no area to compare.
    for (int i = 0; i < 3; ++i) {
        const TRect& a = r[i].Area;
        EXPECT_EQ(
            std::tie(a.Left, a.Top, a.Width, a.Height), std::tie(button.Left, button.Top, button.Width, button.Height));
    }
    // The pause lies between the pressed look on screen and the released one asked for.
    EXPECT_GE(r[2].At - r[1].At, std::chrono::milliseconds(200));
    EXPECT_EQ(Field().Typed, "  ABCD 1234 ");
    EXPECT_EQ(Field().Reached, std::vector<Word> { vkReturn });
}

// Our own refusals: a line for the logs, then a box over the window, titled with the shown title.
TEST_F(NullLauncher, AKeyTooLongOrAnOpenerThatCannotStartIsToldInALineAndABox)
{
    const PlatformFailure opener { PlatformFailure::Kind::OpenerNotStarted, "xdg-open", "No such file or directory" };
    const struct {
        const char* Name;
        std::string Key;
        std::optional<PlatformFailure> Failure;
        std::string Line, Message;
        std::size_t Opened;
    } cases[] = {
        { "too long", std::string(kLongestPageAddress, 'K'), std::nullopt, KeyTooLongLine(), KeyTooLongMessage(), 0 },
        { "opener", "ABCD", opener, FailureLine(opener), OpenerNotStartedMessage("xdg-open"), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NullRecords().clear();
        NullOpenerFailure() = c.Failure;
        Field().Typed = c.Key;
        Field().Key(vkReturn);
        NullOpenerFailure().reset();
        EXPECT_EQ(Presses(), c.Opened);
        const auto told = NullRecords();
        ASSERT_GE(told.size(), 2U);
        EXPECT_EQ(told[told.size() - 2].What, Kind::Notice);
        EXPECT_EQ(told[told.size() - 2].Text, c.Line);
        EXPECT_EQ(told.back().What, Kind::ErrorBox);
        EXPECT_EQ(told.back().Text, std::string(kShownTitle) + ": " + c.Message);
        EXPECT_EQ(Field().Typed, c.Key);
    }
}

TEST_F(NullLauncher, APasteTheFieldRefusedIsToldInABoxNamingItsLimit)
{
    Field().Events.PasteRefused();
    const auto boxes = Recorded(Kind::ErrorBox);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes.front().Text.starts_with(std::string(kShownTitle) + ": The pasted text"));
    EXPECT_NE(boxes.front().Text.find(" 4096 characters "), std::string::npos) << boxes.front().Text;
}

// Presses that assistive technology asks for run one a turn of the event loop, none inside the
// request; those still waiting when the window closes run at the close, in order; after it, none.
TEST_F(NullLauncher, AskedPressesRunOneATurnThoseBeforeACloseAtItAndNoneAfter)
{
    const std::size_t button = ButtonPlace(Window());
    Window().Events.PressAsked(button);
    Window().Events.PressAsked(button);
    EXPECT_EQ(Presses(), 0U);
    Window().Events.TurnCame();
    EXPECT_EQ(Presses(), 1U);
    Window().Events.PressAsked(button);
    Window().Events.Closed();
    EXPECT_EQ(Presses(), 3U);
    Window().Events.PressAsked(button);
    Window().RunTurns();
    EXPECT_EQ(Presses(), 3U);
}

} // namespace
