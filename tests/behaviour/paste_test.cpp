#include "launcher_fixture.h"
#include "tests/case_name.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

struct PasteCase {
    const char* Name;
    bool SelectAll; // of the field's "ab"; otherwise the caret stands after it
    QString Pasted;
    bool Taken;
};

QString Times(int count, const QString& text)
{
    return text.repeated(count);
}

// The field holds 4096 characters (UTF-16 units): the bytes of UTF-8 that a paste brings are a
// first bound only, and the selection gives way to the paste.
std::vector<PasteCase> PasteCases()
{
    const QString euro = QStringLiteral("\u20ac"); // three bytes of UTF-8, one unit
    const QString face = QStringLiteral("\U0001F600"); // four bytes, two units
    return {
        { "as much as the field holds in place of the selection", true, Times(4096, "K"), true },
        { "one character more than it holds", true, Times(4097, "K"), false },
        { "the room the kept text leaves", false, Times(4094, "K"), true },
        { "one character past that room", false, Times(4095, "K"), false },
        { "three-byte characters up to the limit", true, Times(4096, euro), true },
        { "three-byte characters one past it", true, Times(4097, euro), false },
        { "characters of two units up to the limit", true, Times(2048, face), true },
        { "characters of two units one past it", true, Times(2049, face), false },
        { "ten megabytes", true, Times(10'000'000, "K"), false },
    };
}

class Paste : public LauncherWindow, public testing::WithParamInterface<PasteCase> { };

TEST_P(Paste, IsTakenWholeOrRefusedWholeAndTold)
{
    QGuiApplication::clipboard()->setText(GetParam().Pasted);
    Field().setText("ab");
    if (GetParam().SelectAll)
        Field().selectAll();
    QTest::keyClick(&Field(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents(); // the refusal is told after the key stroke is handled

    const QString expected = GetParam().Taken ? (GetParam().SelectAll ? "" : "ab") + GetParam().Pasted : "ab";
    EXPECT_TRUE(Field().text() == expected) << Field().text().size() << " characters in the field"; // not printed
    ASSERT_EQ(boxes_.Seen.size(), GetParam().Taken ? 0U : 1U);
    if (!GetParam().Taken) {
        const auto& box = boxes_.Seen.front();
        EXPECT_TRUE(box.Text.contains("4096")) << box.Text.toStdString();
        EXPECT_EQ(box.Title.toStdString(), kShownTitle);
        EXPECT_EQ(box.Owner, &Window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        EXPECT_TRUE(Field().hasFocus());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Paste, testing::ValuesIn(PasteCases()), [](const auto& info) { return CaseName(info.param.Name); });

TEST_F(LauncherWindow, TypingGoesUpToTheLimitAndNoFurther)
{
    Field().setText(QString(4095, 'K'));
    QTest::keyClicks(&Field(), "LM");
    EXPECT_TRUE(Field().text() == QString(4095, 'K') + "L");
}

} // namespace
