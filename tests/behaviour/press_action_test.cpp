#include "handoff/page_address.h"
#include "launcher_fixture.h"
#include "tests/case_name.h"

#include <QPaintEvent>

#include <chrono>

namespace {

std::string Page(const std::string& key)
{
    return std::string(BaseAddress()) + key;
}

using PressByEnter = LauncherWindow;

TEST_F(PressByEnter, EveryEnterVariantRunsOnePressAction)
{
    QTest::keyClicks(&Field(), "  ABCD 1234 ");
    struct Variant {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Variant variants[] = { { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier },
        { Qt::Key_Return, Qt::ShiftModifier }, { Qt::Key_Return, Qt::ControlModifier },
        { Qt::Key_Return, Qt::AltModifier } };
    for (const auto& v : variants)
        QTest::keyClick(&Field(), v.Key, v.Modifiers);
    EXPECT_EQ(Addresses(), std::vector<std::string>(std::size(variants), Page("ABCD 1234")));
    EXPECT_EQ(Field().text(), "  ABCD 1234 ");
    EXPECT_TRUE(Field().hasFocus());
}

TEST_F(PressByEnter, EachAutoRepeatedKeyDownRunsAWholePressAction)
{
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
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

TEST_F(PressByEnter, SendsTheKeyTrimmedAndUnescaped)
{
    const std::pair<QString, std::string> cases[] = {
        { "  AB CD-12 34  ", "AB CD-12 34" },
        { "   ", "" },
        { "", "" },
        { "a&b;c|d$(e)`f` 'g' \"h\" %20#i?j=k", "a&b;c|d$(e)`f` 'g' \"h\" %20#i?j=k" },
        { QString::fromUtf8(" Schl\xc3\xbcssel \xe2\x82\xac "), "Schl\xc3\xbcssel \xe2\x82\xac" },
    };
    for (const auto& [typed, key] : cases) {
        Field().setText(typed);
        QTest::keyClick(&Field(), Qt::Key_Return);
        EXPECT_EQ(Addresses().back(), Page(key));
        EXPECT_EQ(Field().text(), typed);
    }
}

TEST_F(PressByEnter, TheUntouchedPromptGoesAsItStands)
{
    QTest::keyClick(&Field(), Qt::Key_Return);
    EXPECT_EQ(Addresses(), std::vector { Page("Enter Key Here....") });
}

TEST_F(PressByEnter, AHugePastedKeyGoesWholeAndStaysInTheField)
{
    const QString huge(200 * 1024, QChar('K'));
    Field().setText(huge);
    QTest::keyClick(&Field(), Qt::Key_Return);
    // Compared without printing: a failure would dump 200 KB.
    EXPECT_TRUE(Addresses() == std::vector { Page(huge.toStdString()) });
    EXPECT_TRUE(Field().text() == huge);
}

// The launch button's rectangle is x 71-392, y 219-255 of the window.
struct ClickCase {
    const char* Where;
    QPoint At;
    bool Presses;
};

const ClickCase kClicks[] = {
    { "top left corner", { 71, 219 }, true },
    { "bottom right corner", { 392, 255 }, true },
    { "the columns where the background shows", { 388, 230 }, true },
    { "left of the button", { 70, 230 }, false },
    { "right of the button", { 393, 230 }, false },
    { "above the button", { 200, 218 }, false },
    { "just below its 37th row", { 200, 256 }, false },
    { "the heading", { 200, 140 }, false },
};

class ClickOnTheWindow : public LauncherWindow, public testing::WithParamInterface<ClickCase> { };

TEST_P(ClickOnTheWindow, RunsThePressActionOnlyInsideTheButton)
{
    Click(GetParam().At);
    EXPECT_EQ(RecordedHandOffs().size(), GetParam().Presses ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ClickOnTheWindow, testing::ValuesIn(kClicks), [](const auto& info) { return CaseName(info.param.Where); });

using ClickOnTheButton = LauncherWindow;

TEST_F(ClickOnTheButton, ReleasedOutsideRunsNothing)
{
    QTest::mousePress(&Window(), Qt::LeftButton, {}, { 200, 230 });
    QTest::mouseRelease(&Window(), Qt::LeftButton, {}, { 200, 260 });
    QTest::mousePress(&Window(), Qt::LeftButton, {}, { 200, 260 });
    QTest::mouseRelease(&Window(), Qt::LeftButton, {}, { 200, 230 });
    EXPECT_TRUE(RecordedHandOffs().empty());
}

TEST_F(ClickOnTheButton, OtherButtonsRunNothing)
{
    QTest::mouseClick(&Window(), Qt::RightButton, {}, { 200, 230 });
    QTest::mouseClick(&Window(), Qt::MiddleButton, {}, { 200, 230 });
    EXPECT_TRUE(RecordedHandOffs().empty());
}

TEST_F(ClickOnTheButton, TheSecondPressOfADoubleClickIsNoClick)
{
    // Widgets get a double click as press, release, double-click press, release.
    Click({ 200, 230 });
    QTest::mouseDClick(&Window(), Qt::LeftButton, {}, { 200, 230 });
    EXPECT_EQ(RecordedHandOffs().size(), 1U);
    Click({ 200, 230 });
    EXPECT_EQ(RecordedHandOffs().size(), 2U);
}

// Watches what the launch button shows whenever the window paints it.
class ButtonPaints : public QObject {
public:
    explicit ButtonPaints(QWidget& window) { window.installEventFilter(this); }

    struct Paint {
        const TBitmap* Picture;
        std::chrono::steady_clock::time_point At;
    };
    std::vector<Paint> Seen;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->rect().intersects({ 71, 219, 322, 37 }))
            Seen.push_back({ Form1->BtnImage->Picture.Bitmap(), std::chrono::steady_clock::now() });
        return false;
    }
};

TEST_F(ClickOnTheButton, ShowsThePressedPictureForThePauseThenHandsOffAtRest)
{
    const TBitmap* pressed = form_->DownBtnImage->Picture.Bitmap();
    const TBitmap* released = form_->UpBtnImage->Picture.Bitmap();
    ASSERT_NE(pressed, released);
    EXPECT_EQ(form_->BtnImage->Picture.Bitmap(), released);
    ButtonPaints paints(Window());

    Click({ 200, 230 });

    ASSERT_EQ(RecordedHandOffs().size(), 1U);
    const HandOff& handOff = RecordedHandOffs().front();
    ASSERT_FALSE(paints.Seen.empty());
    // Painted pressed at once, inside the click, and the pause lies between that and the hand-off.
    EXPECT_EQ(paints.Seen.front().Picture, pressed);
    EXPECT_GE(handOff.At - paints.Seen.front().At, std::chrono::milliseconds(200));
    EXPECT_EQ(handOff.ButtonPicture, released);
    // The resting look comes back with the next repaint; the holders never change.
    QTest::qWait(50);
    EXPECT_EQ(paints.Seen.back().Picture, released);
    EXPECT_EQ(form_->DownBtnImage->Picture.Bitmap(), pressed);
    EXPECT_EQ(form_->UpBtnImage->Picture.Bitmap(), released);
}

} // namespace
