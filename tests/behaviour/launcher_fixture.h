#pragma once

#include "app/main.h"
#include "error_boxes.h"
#include "launcher_layout.h"
#include "platform/forms/application.h"
#include "recording_shell.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// A fresh launcher window per test, shown and active, with nothing handed off yet.
class LauncherWindow : public testing::Test {
protected:
    void SetUp() override
    {
        RecordedHandOffs().clear();
        RecordedRefusals().clear();
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        form_->Show();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    void TearDown() override { Form1 = nullptr; }

    QWidget& Window() const { return *QWidget::find(form_->Handle()); }
    QLineEdit& Field() const { return *Window().findChild<QLineEdit*>(); }

    // A point of the window's client area, as the pictures' coordinates give it.
    void Click(QPoint at) { QTest::mouseClick(&Window(), Qt::LeftButton, {}, at); }

    std::vector<std::string> Addresses() const
    {
        std::vector<std::string> addresses;
        for (const auto& handOff : RecordedHandOffs())
            addresses.push_back(handOff.Address);
        return addresses;
    }

    ErrorBoxes boxes_;
    std::unique_ptr<TForm1> form_;
};
