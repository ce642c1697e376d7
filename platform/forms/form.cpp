#include "platform/forms/form.h"

#include "platform/backend.h"
#include "platform/forms/application.h"
#include "platform/forms/binding.h"
#include "platform/forms/handler_call.h"
#include "platform/readers/embedded.h"
#include "platform/readers/pictures.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <string>
#include <utility>

namespace {

std::string_view DesignText(std::string_view designFile)
{
    const auto file = EmbeddedFile(designFile);
    if (!file)
        throw DesignError(designFile, 0, "no such design is embedded");
    // A view of the embedded bytes, not a copy, so they must outlive the reading of the design.
    return { reinterpret_cast<const char*>(file->data()), file->size() };
}

// Only called once CheckBindings has found the handler of the right kind, or none.
template <class Handler> Handler BoundHandler(const Published& published, const DesignReference& reference)
{
    return reference.Empty() ? Handler {} : std::get<Handler>(published.Methods.find(reference.Name)->second);
}

template <class Control> void BindField(const Published& published, const std::string& name, Control* control)
{
    *std::get<Control**>(published.Fields.find(name)->second) = control;
}

// Later pictures lie above earlier ones, so the search runs from the end: where pictures 0 and 2
// overlap, 2 is hit. Hidden pictures let the point through to those below.
TImage* ImageAt(const std::vector<TImage*>& images, TPoint at)
{
    const auto hit = std::find_if(images.rbegin(), images.rend(),
        [&](const TImage* image) { return image->Visible && image->BoundsRect.Contains(at); });
    return hit == images.rend() ? nullptr : *hit;
}

PictureLayout LayoutOf(const TImage& image)
{
    return { image.BoundsRect, image.Visible, image.Picture.Bitmap(), static_cast<bool>(image.OnClick),
        image.AccessibleName, image.AccessibleDescription };
}

} // namespace

void CallHandler(const std::function<void()>& handler, const std::function<void(const std::string&)>& showFailure)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        showFailure(failure.what());
    } catch (...) {
        showFailure("An unexpected failure stopped this action.");
    }
}

void Dispatch(TForm& form, const std::function<void()>& handler)
{
    CallHandler(handler, [&](const std::string& message) { form.ShowErrorBox(message); });
}

struct TForm::Events final : FormEvents {
    explicit Events(TForm& form)
        : Form(form)
    {
    }

    void Showing() override
    {
        if (Form.OnShow)
            Dispatch(Form, [&] { Form.OnShow(&Form); });
    }

    void MouseDown(TPoint at, bool secondOfDoubleClick) override
    {
        // The second press of a double click is not the start of a click.
        MouseDownOn = secondOfDoubleClick ? nullptr : ImageAt(Form.images_, at);
    }

    void MouseUp(TPoint at) override
    {
        // Cleared before the click runs, so one press gives at most one click. The picture pressed
        // decides, not the one topmost where the button is released.
        TImage* pressed = std::exchange(MouseDownOn, nullptr);
        if (pressed && pressed->BoundsRect.Contains(at))
            Click(*pressed);
    }

    // One press a turn, so that whatever comes in meanwhile, a close above all, is seen between
    // them; once the window is closed, none is taken.
    void PressAsked(std::size_t picture) override
    {
        if (WindowClosed || picture >= Form.images_.size())
            return;
        PressesAsked.push_back(Form.images_[picture]);
        if (PressesAsked.size() == 1)
            Form.native_->AskForTurn();
    }

    void TurnCame() override
    {
        // A turn can find nothing left: when a handler asks for a press while the queue is empty,
        // PressAsked and then TurnCame each ask for a turn, two for one press.
        if (PressesAsked.empty())
            return;
        RunFirstPress();
        if (!PressesAsked.empty())
            Form.native_->AskForTurn();
    }

    // Presses asked for before the close still run, in order, as mouse clicks queued before it
    // do; after it none does, and nothing holds up the end of the program.
    void Closed() override
    {
        while (!PressesAsked.empty())
            RunFirstPress();
        WindowClosed = true;
    }

    void RunFirstPress()
    {
        TImage& image = *PressesAsked.front();
        // Taken off before its handler runs, so that a turn or a close arriving meanwhile cannot
        // run the same press again.
        PressesAsked.pop_front();
        Click(image);
    }

    void Click(TImage& image)
    {
        if (image.OnClick)
            Dispatch(Form, [&] { image.OnClick(&image); });
    }

    TForm& Form;
    TImage* MouseDownOn = nullptr;
    std::deque<TImage*> PressesAsked;
    bool WindowClosed = false;
};

TForm::TForm()
    : layout_(std::make_unique<FormLayout>())
    , events_(std::make_unique<Events>(*this))
{
}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& caption)
{
    native_->SetCaption(caption);
}

void TForm::Show()
{
    native_->Show();
}

void TForm::Update()
{
    native_->UpdateNow();
}

void TForm::ShowErrorBox(const std::string& message)
{
    native_->ShowErrorBox(Application->Title(), message);
}

TWindowHandle TForm::Handle() const
{
    return native_->Handle();
}

void TForm::LoadDesign(std::string_view designFile, const Published& published)
{
    const FormDesign design = ReadDesign(DesignText(designFile), designFile);
    const DesignPictures pictures = LoadPictures(design, { EmbeddedFile, EmbeddedDoubleSize });
    CheckBindings(design, published);
    native_ = CreateNativeWindow(*events_, design, *layout_);
    OnShow = BoundHandler<TNotifyEvent>(published, design.OnShow);
    for (const auto& control : design.Controls)
        std::visit(Overloaded {
                       [&](const ImageDesign& image) {
                           auto made = std::make_unique<TImage>(*this, image);
                           if (!image.Picture.Empty())
                               made->Picture.Assign(pictures.find(image.Picture.Name)->second);
                           made->OnClick = BoundHandler<TNotifyEvent>(published, image.OnClick);
                           made->Picture.OnChange = [this, shown = layout_->Pictures.size(), &picture = made->Picture] {
                               PictureLayout& layout = layout_->Pictures[shown];
                               layout.Bitmap = picture.Bitmap();
                               native_->Invalidate(layout.BoundsRect);
                           };
                           BindField(published, image.Name, made.get());
                           layout_->Pictures.push_back(LayoutOf(*made));
                           images_.push_back(made.get());
                           controls_.push_back(std::move(made));
                       },
                       [&](const EditDesign& edit) {
                           auto made = std::make_unique<TEdit>(*this, edit, *native_);
                           made->OnKeyDown = BoundHandler<TKeyEvent>(published, edit.OnKeyDown);
                           BindField(published, edit.Name, made.get());
                           if (design.ActiveControl.Name == edit.Name)
                               made->SetFocus();
                           controls_.push_back(std::move(made));
                       },
                   },
            control);
}
