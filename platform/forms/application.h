#pragma once

#include "platform/desktop/failure.h"
#include "platform/forms/form.h"
#include "platform/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NativeApplication;

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    std::string Title() const { return title_; }
    void SetTitle(const std::string& title);

    // Creates a form; the first one created becomes the main window.
    template <class T> void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>();
        reference = form.get();
        forms_.push_back(std::move(form));
        if (forms_.size() == 1)
            SetTitle(title_); // the main window carries the task bar entry
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and dispatches messages until it is closed.
    void Run();
    TWindowHandle Handle() const;

    // Told what the platform could not do when it cannot go on; the program then ends with
    // exit code 1.
    std::function<void(const PlatformFailure&)> OnFailure;

private:
    TWindowHandle MainWindow() const;

    struct Events; // what the windowing system reports

    std::unique_ptr<Events> events_;
    std::unique_ptr<NativeApplication> native_; // outlives the forms, which are destroyed first
    std::vector<std::unique_ptr<TForm>> forms_;
    std::string title_;
};

extern TApplication* Application;
