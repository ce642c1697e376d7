#pragma once

// A backend without a toolkit, for tests of the neutral layer: its windows and fields keep what
// was asked of them, and a test reports their events as a toolkit would.

#include "platform/backend.h"
#include "platform/readers/bitmap.h"
#include "platform/readers/design.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// What reached the backend, in order.
struct NullRecord {
    enum class Kind { Invalidate, Paint, ErrorBox, Open, Notice };

    Kind What;
    TRect Area; // Invalidate, Paint: the area; its topmost picture is the one it shows
    const TBitmap* Picture = nullptr;
    std::string Text; // ErrorBox: title and message; Open: the address; Notice: the line
    std::chrono::steady_clock::time_point At = std::chrono::steady_clock::now();
};

std::vector<NullRecord>& NullRecords();

// What the next hand-offs report as the platform's failure to open them; none by default.
std::optional<PlatformFailure>& NullOpenerFailure();

class NullField final : public NativeField {
public:
    NullField(FieldEvents& events, const EditDesign& design);

    std::string Text() const override { return Typed; }
    void Focus() override { Focused = true; }
    void SelectAll() override { ++Selections; }

    // A key stroke as a toolkit reports it; one that goes on to the field is kept in Reached.
    void Key(Word key, TShiftState shift = 0);

    FieldEvents& Events;
    std::string Typed;
    bool Focused = false;
    int Selections = 0;
    std::vector<Word> Reached;
};

class NullWindow final : public NativeWindow {
public:
    NullWindow(FormEvents& events, const FormDesign& design, const FormLayout& layout);
    ~NullWindow() override;
    NullWindow(const NullWindow&) = delete;
    NullWindow& operator=(const NullWindow&) = delete;

    static NullWindow& Of(TWindowHandle handle);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void Show() override;
    void Invalidate(const TRect& area) override;
    // Paints what is pending: records the area with the picture it then shows.
    void UpdateNow() override;
    void AskForTurn() override { ++turnsAsked_; }
    TWindowHandle Handle() const override { return handle_; }
    void ShowErrorBox(const std::string& title, const std::string& message) override;
    std::unique_ptr<NativeField> CreateField(FieldEvents& events, const EditDesign& design) override;

    // The turns asked for, one after another, as an event loop gives them; a turn may ask for
    // another.
    void RunTurns();
    const FormLayout& Layout() const { return layout_; }

    FormEvents& Events;
    std::vector<NullField*> Fields; // owned by their controls
    bool Visible = false;

private:
    const TBitmap* TopmostPicture(const TRect& area) const;

    const FormLayout& layout_;
    int turnsAsked_ = 0;
    std::string caption_;
    TWindowHandle handle_;
    std::vector<TRect> pending_;
};

// The application's last title.
const std::string& NullTitle();
