#pragma once

#include "app/main.h"
#include "platform/forms/application.h"
#include "platform/null/null.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>

// The launch button's place among the window's pictures, as a backend knows it: the one picture
// that takes clicks.
inline std::size_t ButtonPlace(const NullWindow& window)
{
    const auto& pictures = window.Layout().Pictures;
    const auto button = std::find_if(
        pictures.begin(), pictures.end(), [](const PictureLayout& picture) { return picture.TakesClicks; });
    EXPECT_NE(button, pictures.end());
    return static_cast<std::size_t>(button - pictures.begin());
}

// A fresh launcher window per test on the null backend, shown, with nothing recorded yet.
class NullLauncher : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Application->Initialize();
        Application->SetTitle(kStartupTitle);
    }

    void SetUp() override
    {
        form_ = std::make_unique<TForm1>();
        // Set before Show, so that code reaching the form through the global finds it while it is
        // being shown.
        Form1 = form_.get();
        form_->Show();
        NullRecords().clear();
    }

    // The form itself goes later, with the fixture, so the global never points at a destroyed one.
    void TearDown() override { Form1 = nullptr; }

    NullWindow& Window() const { return NullWindow::Of(form_->Handle()); }
    NullField& Field() const { return *Window().Fields.at(0); }

    static std::vector<NullRecord> Recorded(NullRecord::Kind kind)
    {
        std::vector<NullRecord> found;
        std::copy_if(NullRecords().begin(), NullRecords().end(), std::back_inserter(found),
            [&](const NullRecord& record) { return record.What == kind; });
        return found;
    }

    // Every completed press with a key short enough leaves one Open record.
    static std::size_t Presses() { return Recorded(NullRecord::Kind::Open).size(); }

    std::unique_ptr<TForm1> form_;
};
