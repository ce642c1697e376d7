#include "platform/null/null.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

std::map<TWindowHandle, NullWindow*>& Windows()
{
    static std::map<TWindowHandle, NullWindow*> windows;
    return windows;
}

std::string& Title()
{
    static std::string title;
    return title;
}

// Edges that merely touch do not overlap: with Left 0 and Width 10 against Left 10, the test 10 <
// 10 fails.
bool Overlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height
        && b.Top < a.Top + a.Height;
}

void Record(NullRecord record)
{
    NullRecords().push_back(std::move(record));
}

class NullApplication final : public NativeApplication {
public:
    void SetTitle(const std::string& title, TWindowHandle /*mainWindow*/) override { Title() = title; }
    // There are no messages to wait for: the main window is shown and the run is over.
    void Run(TWindowHandle mainWindow) override { NullWindow::Of(mainWindow).Show(); }
    TWindowHandle Handle() const override { return 0; }
};

} // namespace

std::vector<NullRecord>& NullRecords()
{
    static std::vector<NullRecord> records;
    return records;
}

std::optional<PlatformFailure>& NullOpenerFailure()
{
    static std::optional<PlatformFailure> failure;
    return failure;
}

const std::string& NullTitle()
{
    return Title();
}

NullField::NullField(FieldEvents& events, const EditDesign& design)
    : Events(events)
    , Typed(design.Text)
{
}

void NullField::Key(Word key, TShiftState shift)
{
    if (Events.KeyDown(key, shift))
        Reached.push_back(key);
}

// The handle is one past the highest in use, or 1 when there is none: with 1 and 3 open, the next
// is 4.
NullWindow::NullWindow(FormEvents& events, const FormDesign& design, const FormLayout& layout)
    : Events(events)
    , layout_(layout)
    , caption_(design.Caption)
    , handle_(Windows().empty() ? 1 : Windows().rbegin()->first + 1)
{
    Windows()[handle_] = this;
}

NullWindow::~NullWindow()
{
    Windows().erase(handle_);
}

NullWindow& NullWindow::Of(TWindowHandle handle)
{
    return *Windows().at(handle);
}

void NullWindow::Show()
{
    // Visible is already true when Showing runs, so a Show called from its handler does not report
    // it again.
    if (!std::exchange(Visible, true))
        Events.Showing();
}

void NullWindow::Invalidate(const TRect& area)
{
    pending_.push_back(area);
    Record({ NullRecord::Kind::Invalidate, area, TopmostPicture(area) });
}

void NullWindow::UpdateNow()
{
    // The list is emptied first, so a second call paints nothing more. The picture is looked up
    // anew and can differ from the one recorded at Invalidate.
    for (const TRect& area : std::exchange(pending_, {}))
        Record({ NullRecord::Kind::Paint, area, TopmostPicture(area) });
}

void NullWindow::RunTurns()
{
    // Counted down after the turn: when the last turn asks for another, the count goes from 1 to 2
    // and back to 1, and the loop goes on.
    for (; turnsAsked_ > 0; --turnsAsked_)
        Events.TurnCame();
}

void NullWindow::ShowErrorBox(const std::string& title, const std::string& message)
{
    Record({ NullRecord::Kind::ErrorBox, {}, nullptr, title + ": " + message });
}

std::unique_ptr<NativeField> NullWindow::CreateField(FieldEvents& events, const EditDesign& design)
{
    auto field = std::make_unique<NullField>(events, design);
    Fields.push_back(field.get());
    return field;
}

const TBitmap* NullWindow::TopmostPicture(const TRect& area) const
{
    const auto& images = layout_.Pictures;
    const auto top = std::find_if(images.rbegin(), images.rend(), [&](const PictureLayout& image) {
        return image.Visible && image.Bitmap != nullptr && Overlap(image.BoundsRect, area);
    });
    return top == images.rend() ? nullptr : top->Bitmap;
}

std::unique_ptr<NativeApplication> CreateNativeApplication(ApplicationEvents& /*events*/)
{
    return std::make_unique<NullApplication>();
}

std::unique_ptr<NativeWindow> CreateNativeWindow(FormEvents& events, const FormDesign& design, const FormLayout& layout)
{
    return std::make_unique<NullWindow>(events, design, layout);
}

std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle /*owner*/, const std::string& address)
{
    Record({ NullRecord::Kind::Open, {}, nullptr, address });
    return NullOpenerFailure();
}

void WriteNotice(const std::string& line)
{
    Record({ NullRecord::Kind::Notice, {}, nullptr, line });
}

void ShowFailure(const std::string& line)
{
    // Recorded as a Notice, so its kind does not tell it from a plain notice.
    WriteNotice(line);
}
