/*
 * Checks what an assistive program finds in the launcher window and what a press through that
 * interface does. The fixture reaches the button by way of the frame, as its second child, and the
 * button's actions by way of the button. One test reads names, roles and places; the others queue
 * presses and then let the event loop run, since doAction returns before the press is carried out.
 */
#include "handoff/page_address.h"
#include "launcher_fixture.h"

#include <QAccessible>

namespace {

class AccessibleWindow : public LauncherWindow {
protected:
    void SetUp() override
    {
        LauncherWindow::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would go on with a window that is not ready.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Frame().childCount(), 2); // the background and the hidden holders stay out
        ASSERT_NE(Button().actionInterface(), nullptr);
    }

    QAccessibleInterface& Frame() const { return *QAccessible::queryAccessibleInterface(&Window()); }
    QAccessibleInterface& Button() const { return *Frame().child(1); }
    QAccessibleActionInterface& Actions() const { return *Button().actionInterface(); }
};

TEST_F(AccessibleWindow, IsAFrameOfTheKeyFieldAndThePictureButton)
{
    EXPECT_EQ(Frame().role(), QAccessible::Window);
    EXPECT_EQ(Frame().text(QAccessible::Name), "Tarnovi Quorian Downloader");
    QAccessibleInterface& field = *Frame().child(0);
    EXPECT_EQ(field.object(), &Field());
    EXPECT_EQ(field.text(QAccessible::Name), "Registration key");
    EXPECT_EQ(field.text(QAccessible::Description), "ENTER REGISTRATION KEY BELOW:");
    EXPECT_TRUE(field.state().focused);

    EXPECT_EQ(Button().role(), QAccessible::PushButton);
    EXPECT_EQ(Button().text(QAccessible::Name), "Register & Download");
    EXPECT_FALSE(Button().state().focusable);
    EXPECT_EQ(Button().parent(), &Frame());
    EXPECT_EQ(Frame().indexOfChild(&Button()), 1);
    // The layout is in client coordinates and accessible rectangles are in screen coordinates,
    // hence the mapping.
    const QRect drawnAt(Window().mapToGlobal(Layout().Button.topLeft()), Layout().Button.size());
    EXPECT_EQ(Button().rect(), drawnAt);
    EXPECT_EQ(Frame().childAt(drawnAt.center().x(), drawnAt.center().y()), &Button());
    EXPECT_EQ(Actions().actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
}

TEST_F(AccessibleWindow, EachPressClicksTheButtonFromTheEventLoop)
{
    Field().setText("  KEY 1  ");
    Actions().doAction(QAccessibleActionInterface::pressAction());
    Actions().doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(RecordedHandOffs().empty()); // the caller is answered before the press runs
    EXPECT_TRUE(QTest::qWaitFor([] { return RecordedHandOffs().size() >= 2; }));
    // Two presses give two hand-offs, and the spaces around the key are gone from the address
    // while its inner one stays.
    EXPECT_EQ(Addresses(), std::vector(2, std::string(BaseAddress()) + "KEY 1"));
    EXPECT_TRUE(Field().hasFocus());
}

TEST_F(AccessibleWindow, APressStillQueuedWhenTheWindowGoesRunsNothing)
{
    Actions().doAction(QAccessibleActionInterface::pressAction());
    // Cleared first, so that the global never points at a destroyed form.
    Form1 = nullptr;
    form_.reset();
    // Gives the event loop time to deliver a press that is still queued; without it the check
    // would pass too early.
    QTest::qWait(20);
    EXPECT_TRUE(RecordedHandOffs().empty());
}

} // namespace
