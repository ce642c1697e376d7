#include "platform/forms/application.h"

#include "platform/backend.h"

#include <cstdlib>

// Never destroyed: Run tears down the forms and the windowing system itself, before the
// program's static objects go, which toolkits do not survive.
TApplication* Application = new TApplication;

struct TApplication::Events final : ApplicationEvents {
    explicit Events(TApplication& owner)
        : Owner(owner)
    {
    }

    void CannotGoOn(const PlatformFailure& failure) override
    {
        if (Owner.OnFailure)
            Owner.OnFailure(failure);
        std::_Exit(1);
    }

    TApplication& Owner;
};

TApplication::TApplication()
    : events_(std::make_unique<Events>(*this))
{
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    native_ = CreateNativeApplication(*events_);
    if (!title_.empty()) // set before the windowing system was up
        native_->SetTitle(title_, MainWindow());
}

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (native_)
        native_->SetTitle(title, MainWindow());
}

void TApplication::Run()
{
    native_->Run(MainWindow());
    // Torn down here, in order, rather than among the program's static objects.
    forms_.clear();
    native_.reset();
}

TWindowHandle TApplication::Handle() const
{
    const TWindowHandle own = native_ ? native_->Handle() : 0;
    return own != 0 ? own : MainWindow();
}

TWindowHandle TApplication::MainWindow() const
{
    return MainForm() != nullptr ? MainForm()->Handle() : 0;
}
