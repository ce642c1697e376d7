#pragma once

#include "platform/form.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    // Brings up the windowing system; ends the process with a one-line message when it cannot.
    void Initialize();

    // The title of the program's task bar entry.
    std::string Title() const { return title_; }
    void SetTitle(const std::string& title);

    // Creates a form; the first one created becomes the main window.
    template <class T> void CreateForm(T*& reference)
    {
        auto form = std::make_unique<T>();
        reference = form.get();
        forms_.push_back(std::move(form));
        if (forms_.size() == 1)
            MainFormCreated();
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and dispatches messages until it is closed.
    void Run();
    TWindowHandle Handle() const;

    struct Native;

private:
    void MainFormCreated();

    std::unique_ptr<Native> native_; // outlives the forms, which are destroyed first
    std::vector<std::unique_ptr<TForm>> forms_;
    std::string title_;
};

extern TApplication* Application;
