#include "app/notices.h"
#include "handoff/page_address.h"
#include "launcher_fixture.h"
#include "tests/case_name.h"

#include <QPaintEvent>

#include <chrono>

namespace {

// Builds the expected address by plain joining. It escapes nothing, so callers pass the key as it
// should stand in the query.
std::string Page(const std::string& key)
{
    return std::string(BaseAddress()) + key;
}

using PressByEnter = LauncherWindow;

TEST_F(PressByEnter, EveryEnterVariantRunsOnePressAction)
{
    // The prompt is fully selected at the start, so the typed text replaces it instead of joining
    // it.
    QTest::keyClicks(&Field(), "  ABCD 1234 ");
    struct Variant {
        Qt::Key Key {};
        Qt::KeyboardModifiers Modifiers;
    };
    const Variant variants[] = { { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier },
        { Qt::Key_Return, Qt::ShiftModifier }, { Qt::Key_Return, Qt::ControlModifier },
        { Qt::Key_Return, Qt::AltModifier } };
    for (const auto& v : variants)
        QTest::keyClick(&Field(), v.Key, v.Modifiers);
    // Five variants must leave five equal addresses. The outer blanks are trimmed and the inner
    // one stays, while the field itself keeps the text as typed.
    EXPECT_EQ(Addresses(), std::vector<std::string>(std::size(variants), Page("ABCD 1234")));
    EXPECT_EQ(Field().text(), "  ABCD 1234 ");
    EXPECT_TRUE(Field().hasFocus());
}

TEST_F(PressByEnter, EachAutoRepeatedKeyDownRunsAWholePressAction)
{
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
    // Marked as auto-repeat with a count of 3, yet it must add one action, not three: two events,
    // two addresses.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true, 3);
    QApplication::sendEvent(&Field(), &first);
    QApplication::sendEvent(&Field(), &repeat);
    EXPECT_EQ(Addresses().size(), 2U);
}

TEST_F(PressByEnter, OtherKeysRunNothing)
{
    for (const Qt::Key key : { Qt::Key_Space, Qt::Key_A, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Delete })
        QTest::keyClick(&Field(), key);
    EXPECT_TRUE(RecordedHandOffs().empty());
}

// The key goes as typed but for the few characters that would change its query value.
TEST_F(PressByEnter, SendsTheKeyTrimmedAsItsQueryValue)
{
    // The fourth case shows the escapes: & becomes %26, the double quote %22 and # %23. The
    // percent sign becomes %25, so a typed %20 arrives as %2520 and is read back as typed. The
    // last case shows that non-ASCII text goes as its raw UTF-8 bytes.
    const std::pair<QString, std::string> cases[] = {
        { "  AB CD-12 34  ", "AB CD-12 34" },
        { "   ", "" },
        { "", "" },
        { "a&b;c|d$(e)`f` 'g' \"h\" %20#i?j=k", "a%26b;c|d$(e)`f` 'g' %22h%22 %2520%23i?j=k" },
        { QString::fromUtf8(" Schl\xc3\xbcssel \xe2\x82\xac "), "Schl\xc3\xbcssel \xe2\x82\xac" },
    };
    for (const auto& [typed, key] : cases) {
        Field().setText(typed);
        QTest::keyClick(&Field(), Qt::Key_Return);
        // The list grows by one each round, so the last entry belongs to the key just sent. Keys
        // of blanks only and empty keys are handed off too, as the bare base address.
        EXPECT_EQ(Addresses().back(), Page(key));
        EXPECT_EQ(Field().text(), typed);
    }
}

TEST_F(PressByEnter, TheUntouchedPromptGoesAsItStands)
{
    QTest::keyClick(&Field(), Qt::Key_Return);
    EXPECT_EQ(Addresses(), std::vector { Page(Layout().Prompt) });
}

// Points at the launch button's edges and just past them, where the design places it.
struct ClickCase {
    const char* Where;
    // A function instead of a fixed point, so that each position is worked out from the button's
    // rectangle when the test runs.
    QPoint (*At)(const QRect& button, int pictureWidth);
    bool Presses;
};

// QRect's right() and bottom() name the last column and row inside the rectangle. That makes
// bottomRight() still a hit and one pixel further a miss.
const ClickCase kClicks[] = {
    { "top left corner", [](const QRect& b, int) { return b.topLeft(); }, true },
    { "bottom right corner", [](const QRect& b, int) { return b.bottomRight(); }, true },
    { "the columns where the background shows",
        [](const QRect& b, int pictureWidth) { return QPoint(b.left() + pictureWidth + 3, b.center().y()); }, true },
    { "left of the button", [](const QRect& b, int) { return QPoint(b.left() - 1, b.center().y()); }, false },
    { "right of the button", [](const QRect& b, int) { return QPoint(b.right() + 1, b.center().y()); }, false },
    { "above the button", [](const QRect& b, int) { return QPoint(b.center().x(), b.top() - 1); }, false },
    { "just below its last row", [](const QRect& b, int) { return QPoint(b.center().x(), b.bottom() + 1); }, false },
    { "the heading far above it", [](const QRect& b, int) { return QPoint(b.center().x(), b.top() - 80); }, false },
};

class ClickOnTheWindow : public LauncherWindow, public testing::WithParamInterface<ClickCase> { };

TEST_P(ClickOnTheWindow, RunsThePressActionOnlyInsideTheButton)
{
    Click(GetParam().At(Layout().Button, Layout().ButtonPictureWidth));
    // Exactly one hand-off is expected inside, so a click that ran the action twice would fail as
    // well.
    EXPECT_EQ(RecordedHandOffs().size(), GetParam().Presses ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ClickOnTheWindow, testing::ValuesIn(kClicks), [](const auto& info) { return CaseName(info.param.Where); });

using ClickOnTheButton = LauncherWindow;

TEST_F(ClickOnTheButton, ReleasedOutsideRunsNothing)
{
    const QPoint inside = Layout().Button.center();
    // A full height down from the centre lies about half a height below the button's lower edge.
    const QPoint below = inside + QPoint(0, Layout().Button.height());
    QTest::mousePress(&Window(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(&Window(), Qt::LeftButton, {}, below);
    // The reverse order: a release over the button must not count when the press began elsewhere.
    QTest::mousePress(&Window(), Qt::LeftButton, {}, below);
    QTest::mouseRelease(&Window(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(RecordedHandOffs().empty());
}

TEST_F(ClickOnTheButton, OtherButtonsRunNothing)
{
    QTest::mouseClick(&Window(), Qt::RightButton, {}, Layout().Button.center());
    QTest::mouseClick(&Window(), Qt::MiddleButton, {}, Layout().Button.center());
    EXPECT_TRUE(RecordedHandOffs().empty());
}

TEST_F(ClickOnTheButton, TheSecondPressOfADoubleClickIsNoClick)
{
    // Widgets get a double click as press, release, double-click press, release.
    Click(Layout().Button.center());
    QTest::mouseDClick(&Window(), Qt::LeftButton, {}, Layout().Button.center());
    EXPECT_EQ(RecordedHandOffs().size(), 1U);
    // The first click gives 1 and the double-click press adds nothing. This ordinary click must
    // bring the count to 2, which shows that the double click left no state behind that swallows
    // the next press.
    Click(Layout().Button.center());
    EXPECT_EQ(RecordedHandOffs().size(), 2U);
}

// Watches what the launch button shows whenever the window paints it.
class ButtonPaints : public QObject {
public:
    // Qt removes the filter when this object is destroyed, so a test can keep it as a local that
    // goes before the window does.
    explicit ButtonPaints(QWidget& window) { window.installEventFilter(this); }

    struct Paint {
        // Compared by address: the tests ask which bitmap is in place, not what its pixels are.
        const TBitmap* Picture;
        std::chrono::steady_clock::time_point At;
    };
    // In the order of painting, so front() is the first look after the watcher was installed and
    // back() the latest.
    std::vector<Paint> Seen;

protected:
    // Runs before the window handles the event. Returning false lets the window go on and paint as
    // usual.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Paints that miss the button's area are left out, since they say nothing about its look.
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->rect().intersects(Layout().Button))
            Seen.push_back({ Form1->BtnImage->Picture.Bitmap(), std::chrono::steady_clock::now() });
        return false;
    }
};

TEST_F(ClickOnTheButton, ShowsThePressedPictureForThePauseThenHandsOffAtRest)
{
    const TBitmap* pressed = form_->DownBtnImage->Picture.Bitmap();
    const TBitmap* released = form_->UpBtnImage->Picture.Bitmap();
    // If both holders had the same bitmap, the comparisons below could not tell pressed from
    // released.
    ASSERT_NE(pressed, released);
    EXPECT_EQ(form_->BtnImage->Picture.Bitmap(), released);
    // Installed after the window is up and before the click, so that the first paint noted can be
    // the pressed look.
    ButtonPaints paints(Window());

    Click(Layout().Button.center());

    // The hand-off is already recorded when Click returns, with no waiting here: the pause runs
    // inside the click.
    ASSERT_EQ(RecordedHandOffs().size(), 1U);
    const HandOff& handOff = RecordedHandOffs().front();
    ASSERT_FALSE(paints.Seen.empty());
    // Painted pressed at once, inside the click, and the pause lies between that and the hand-off.
    EXPECT_EQ(paints.Seen.front().Picture, pressed);
    EXPECT_GE(handOff.At - paints.Seen.front().At, std::chrono::milliseconds(200));
    EXPECT_EQ(handOff.ButtonPicture, released);
    // The resting look comes back with the next repaint; the holders never change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Seen.back().Picture == released; }));
    EXPECT_EQ(form_->DownBtnImage->Picture.Bitmap(), pressed);
    EXPECT_EQ(form_->UpBtnImage->Picture.Bitmap(), released);
}

// Keys about the longest page address the system is handed; what the base address leaves.
struct LengthCase {
    const char* Name;
    std::string Typed;
    // True if the address is handed off, false if the key is reported as too long.
    bool Goes;
};

std::vector<LengthCase> LengthCases()
{
    const std::size_t room = kLongestPageAddress - BaseAddress().size();
    const std::string longest(room, 'K');
    return {
        { "the longest key that goes", longest, true },
        { "blanks around it do not count", "  " + longest + " \t", true },
        { "a two-byte character that ends on the limit", longest.substr(2) + "\xc3\xa9", true },
        { "one byte more", longest + "K", false },
        { "a two-byte character that would end past the limit", longest.substr(1) + "\xc3\xa9", false },
        { "as long a key as the field holds", std::string(4096, 'K'), false },
    };
}

class KeyLength : public LauncherWindow, public testing::WithParamInterface<LengthCase> { };

TEST_P(KeyLength, PastTheLimitThePressRunsAndTheKeyIsToldInABoxNotHandedOff)
{
    const QString typed = QString::fromStdString(GetParam().Typed);
    ButtonPaints paints(Window());
    Field().setText(typed);
    QTest::keyClick(&Field(), Qt::Key_Return);

    ASSERT_FALSE(paints.Seen.empty());
    EXPECT_EQ(paints.Seen.front().Picture, form_->DownBtnImage->Picture.Bitmap());
    const auto& reached = GetParam().Goes ? RecordedHandOffs() : RecordedRefusals();
    ASSERT_EQ(reached.size(), 1U);
    EXPECT_EQ(reached.front().ButtonPicture, form_->UpBtnImage->Picture.Bitmap());
    if (GetParam().Goes)
        EXPECT_EQ(reached.front().Address, Page(Trim(GetParam().Typed)));
    else
        EXPECT_TRUE(RecordedHandOffs().empty());
    ASSERT_EQ(boxes_.Seen.size(), GetParam().Goes ? 0U : 1U);
    if (!GetParam().Goes) {
        EXPECT_EQ(boxes_.Seen.front().Text.toStdString(), KeyTooLongMessage());
        EXPECT_EQ(boxes_.Seen.front().Title.toStdString(), kShownTitle);
        EXPECT_EQ(boxes_.Seen.front().Owner, &Window());
    }
    // Compared without printing: a failure would dump the whole key.
    EXPECT_TRUE(Field().text() == typed);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    EXPECT_TRUE(Field().hasFocus());

    Field().setText("OK");
    QTest::keyClick(&Field(), Qt::Key_Return);
    EXPECT_EQ(Addresses().back(), Page("OK"));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, KeyLength, testing::ValuesIn(LengthCases()), [](const auto& info) { return CaseName(info.param.Name); });

} // namespace
