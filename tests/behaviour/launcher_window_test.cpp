#include "launcher_fixture.h"
#include "platform/readers/embedded.h"

#include <QPalette>

#include <cstdint>
#include <vector>

namespace {

// Copies the contents rather than keeping views, so the earlier bytes can be compared without
// relying on the pages they came from.
std::vector<std::vector<std::uint8_t>> EmbeddedBytes()
{
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const auto& file : EmbeddedFiles())
        bytes.emplace_back(file.Bytes.begin(), file.Bytes.end());
    return bytes;
}

// Read before any window is shown and lets go of their pages.
const std::vector<std::vector<std::uint8_t>> kEmbeddedBeforeShowing = EmbeddedBytes();

using KeyFieldAtStart = LauncherWindow;

TEST_F(KeyFieldAtStart, HasTheFocusWithTheWholePromptSelected)
{
    EXPECT_TRUE(Field().hasFocus());
    EXPECT_EQ(Field().text().toStdString(), Layout().Prompt);
    EXPECT_EQ(Field().selectedText().toStdString(), Layout().Prompt);
}

TEST_F(KeyFieldAtStart, TypingOneCharacterReplacesThePrompt)
{
    QTest::keyClicks(&Field(), "K");
    EXPECT_EQ(Field().text(), "K");
}

TEST_F(KeyFieldAtStart, AClickIntoTheFieldClearsTheSelectionAndPlacesTheCaret)
{
    // The point lies over the prompt's text, so the caret must land strictly between its two ends,
    // which the last two checks pin down.
    QTest::mouseClick(&Field(), Qt::LeftButton, {}, QPoint(30, 9));
    EXPECT_EQ(Field().text().toStdString(), Layout().Prompt);
    EXPECT_FALSE(Field().hasSelectedText());
    EXPECT_GT(Field().cursorPosition(), 0);
    EXPECT_LT(Field().cursorPosition(), Field().text().size());
}

TEST_F(KeyFieldAtStart, TabShiftTabAndEscapeChangeNothing)
{
    for (const auto& [key, modifiers] :
        { std::pair { Qt::Key_Tab, Qt::NoModifier }, { Qt::Key_Backtab, Qt::ShiftModifier },
            { Qt::Key_Tab, Qt::ShiftModifier }, { Qt::Key_Escape, Qt::NoModifier } }) {
        // The loop shares one window, so a key that moved the focus or changed the selection would
        // also fail the rounds after it.
        QTest::keyClick(&Field(), key, modifiers);
        EXPECT_TRUE(Field().hasFocus()) << key;
        EXPECT_EQ(Field().text().toStdString(), Layout().Prompt) << key;
        EXPECT_EQ(Field().selectedText().toStdString(), Layout().Prompt) << key;
    }
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(RecordedHandOffs().empty());
}

TEST_F(KeyFieldAtStart, ComingBackToTheWindowKeepsCaretAndSelection)
{
    QTest::keyClicks(&Field(), "ABCD-1234");
    // Three characters from index 2 of "ABCD-1234" are "CD-", a selection that neither the start
    // nor the end of the text could give by accident.
    Field().setSelection(2, 3);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(Field().hasFocus());
    // Hidden while the window is inactive, though still there.
    const QPalette& colours = Field().palette();
    // A highlight in the base colour makes the selection invisible while it still exists.
    EXPECT_EQ(
        colours.color(QPalette::Inactive, QPalette::Highlight), colours.color(QPalette::Inactive, QPalette::Base));
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    EXPECT_TRUE(Field().hasFocus());
    EXPECT_EQ(Field().text(), "ABCD-1234");
    EXPECT_EQ(Field().selectionStart(), 2);
    EXPECT_EQ(Field().selectedText(), "CD-");
}

TEST_F(LauncherWindow, ShowsTheShownTitleInCaptionAndTaskBarEntry)
{
    EXPECT_EQ(Window().windowTitle(), "Tarnovi Quorian Downloader");
    EXPECT_EQ(Application->Title(), "Tarnovi Quorian Downloader");
}

TEST_F(LauncherWindow, HasAFixedClientAreaAndTheFieldInItsPlace)
{
    EXPECT_EQ(Window().size(), Layout().Client);
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(Window().minimumSize(), Window().maximumSize());
    EXPECT_FALSE(Window().windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(Field().geometry(), Layout().Field);
    EXPECT_FALSE(Field().hasFrame());
    EXPECT_EQ(Field().font().pixelSize(), 11);
}

TEST_F(LauncherWindow, ReadsTheEmbeddedFilesUnchangedOnceShown)
{
    EXPECT_EQ(kEmbeddedBeforeShowing.size(), EmbeddedFiles().size());
    // Compared inside EXPECT_TRUE so that a failure does not print whole files.
    EXPECT_TRUE(EmbeddedBytes() == kEmbeddedBeforeShowing);
}

} // namespace
