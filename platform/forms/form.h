#pragma once

#include "platform/forms/controls.h"
#include "platform/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class NativeWindow;
struct FormLayout;

// What a form class offers its design to bind by name: its control fields and its handlers.
struct Published {
    std::map<std::string, std::variant<TImage**, TEdit**>, std::less<>> Fields;
    std::map<std::string, std::variant<TNotifyEvent, TKeyEvent>, std::less<>> Methods;
};

class TForm : public TObject {
public:
    ~TForm() override;

    void SetCaption(const std::string& caption);

    // Shows the window; OnShow runs while it is being shown, before it is first drawn. The
    // program's window is shown by TApplication::Run: only tests, which make forms of their own,
    // call this.
    void Show();
    void Update();
    TWindowHandle Handle() const;
    // The platform's error box over the window, modal to it and titled with the application's
    // title; returns once the user has closed it.
    void ShowErrorBox(const std::string& message);

    TNotifyEvent OnShow;

protected:
    TForm();
    // Creates the window and its controls from an embedded design and binds them to the class.
    void LoadDesign(std::string_view designFile, const Published& published);

private:
    struct Events; // what the window reports, and what is decided on it

    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<TImage*> images_; // in the layout's order: bottom first
    std::unique_ptr<FormLayout> layout_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<NativeWindow> native_; // the window goes first, with the native fields in it
};
