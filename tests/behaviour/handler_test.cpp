#include "app/launcher_class.h"
#include "error_boxes.h"
#include "launcher_layout.h"
#include "platform/forms/application.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// The launcher's design bound to handlers that a test chooses.
class TestForm : public TForm {
public:
    explicit TestForm(const LauncherHandlers& handlers)
    {
        // All four images share one field, so image_ cannot tell them apart; the tests reach the
        // widgets through the window instead.
        LoadDesign("main.design", LauncherClass({ &image_, &image_, &image_, &image_, &edit_ }, handlers));
    }

private:
    TImage* image_ = nullptr;
    TEdit* edit_ = nullptr;
};

class BoundHandlers : public testing::Test {
protected:
    void Open(const LauncherHandlers& handlers)
    {
        form_ = std::make_unique<TestForm>(handlers);
        form_->Show();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    QWidget& Window() const { return *QWidget::find(form_->Handle()); }
    QLineEdit& Field() const { return *Window().findChild<QLineEdit*>(); }

    // Declared ahead of form_, so the timer is already running when Open shows the form, and it
    // outlives the form.
    ErrorBoxes boxes_;
    std::unique_ptr<TestForm> form_;
};

constexpr const char* kFailure = "the registration page could not be opened";

void Fail(TObject* /*sender*/)
{
    throw std::runtime_error(kFailure);
}

enum class Failing { OnShow, OnClick, OnKeyDown };

struct FailingCase {
    const char* Name;
    Failing Handler;
};

const FailingCase kFailingHandlers[]
    = { { "OnShow", Failing::OnShow }, { "OnClick", Failing::OnClick }, { "OnKeyDown", Failing::OnKeyDown } };

class AFailingHandler : public BoundHandlers, public testing::WithParamInterface<FailingCase> { };

TEST_P(AFailingHandler, ShowsTheErrorBoxAndTheProgramGoesOn)
{
    switch (GetParam().Handler) {
    // This handler fails while the form is being shown, so Open is all it takes.
    case Failing::OnShow: Open({ .FormShow = Fail }); break;
    case Failing::OnClick:
        Open({ .BtnImageClick = Fail });
        QTest::mouseClick(&Window(), Qt::LeftButton, {}, Layout().Button.center());
        break;
    case Failing::OnKeyDown:
        Open({ .RegKeyEditKeyDown = [](TObject* s, Word& key, TShiftState) {
            // Only Return fails, so the "K" typed at the end of the test raises no second box.
            if (key == vkReturn)
                Fail(s);
        } });
        QTest::keyClick(&Field(), Qt::Key_Return);
        break;
    }
    // One failure gives exactly one box. The ASSERT also keeps front() from running on an empty
    // list.
    ASSERT_EQ(boxes_.Seen.size(), 1U);
    const auto& box = boxes_.Seen.front();
    EXPECT_EQ(box.Title.toStdString(), Application->Title());
    EXPECT_EQ(box.Text, kFailure);
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Owner, &Window());

    // Back in the window, the next key stroke goes to the field as ever.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // The focus must be back in the field without the test putting it there, as the keys below go
    // to whichever widget has it.
    ASSERT_EQ(QApplication::focusWidget(), &Field());
    QTest::keyClicks(QApplication::focusWidget(), "K");
    EXPECT_EQ(Field().text(), "K");
    EXPECT_TRUE(Window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, AFailingHandler, testing::ValuesIn(kFailingHandlers), [](const auto& info) { return info.param.Name; });

TEST_F(BoundHandlers, AKeySetToZeroNeverReachesTheFieldAndOthersDo)
{
    std::vector<Word> seen;
    Open({ .RegKeyEditKeyDown = [&](TObject*, Word& key, TShiftState) {
        seen.push_back(key);
        // Of "AB-A" both A's are dropped, leaving "B-", and the dropped Backspace leaves the "-"
        // in place. Each key is recorded before it is set to 0, so `seen` holds all five.
        if (key == 'A' || key == vkBack)
            key = 0;
    } });
    // The backend has no code for '-': the handler sees 0, which takes nothing away.
    QTest::keyClicks(&Field(), "AB-A");
    QTest::keyClick(&Field(), Qt::Key_Backspace);
    EXPECT_EQ(Field().text(), "B-");
    EXPECT_EQ(seen, (std::vector<Word> { 'A', 'B', 0, 'A', vkBack }));
    EXPECT_TRUE(boxes_.Seen.empty());
}

} // namespace
