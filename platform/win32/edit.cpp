#include "platform/win32/accessible.h"
#include "platform/win32/native.h"
#include "platform/win32/paste_length.h"
#include "platform/win32/utf16.h"

#include <cstddef>
#include <utility>

namespace {

// Told from the field's own queue, once the paste that was refused has been handled.
constexpr UINT kPasteRefused = WM_APP + 3;

TShiftState ShiftNow()
{
    // The high bit tells whether the key was down as of the message being handled, not at this
    // instant.
    auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return static_cast<TShiftState>(
        (held(VK_SHIFT) ? ssShift : 0) | (held(VK_MENU) ? ssAlt : 0) | (held(VK_CONTROL) ? ssCtrl : 0));
}

// A single line: Enter (also with Ctrl or Alt) inserts nothing and must not make the field beep.
bool IsIgnoredCharacter(UINT message, WPARAM character)
{
    // Ctrl+Enter arrives as a line feed in WM_CHAR, Alt+Enter as a carriage return in WM_SYSCHAR.
    return character == '\r' || (message == WM_CHAR && character == '\n');
}

// Shift+Insert pastes as Ctrl+V does; the field would paste it without a WM_PASTE.
bool IsShiftInsert(WPARAM key, TShiftState shift)
{
    return key == VK_INSERT && shift == ssShift;
}

class Field final : public NativeField {
public:
    Field(FieldEvents& events, Win32Window& form, const EditDesign& design);

    std::string Text() const override { return TextOf(window_); }

    void Focus() override
    {
        // Noted even while the form is inactive: its WM_ACTIVATE then focuses this control,
        // whereas SetFocus now would activate the form.
        form_.SetActiveControl(window_);
        if (GetActiveWindow() == form_.Window())
            SetFocus(window_);
    }

    void SelectAll() override { SendMessageW(window_, EM_SETSEL, 0, -1); }

private:
    static LRESULT CALLBACK Proc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return CallWindowProcW(fieldProc_, window_, message, wParam, lParam);
    }
    // Whether the field takes whole what the clipboard holds, in place of its selection.
    bool HoldsPaste() const;

    FieldEvents& events_;
    Win32Window& form_;
    HWND window_ = nullptr; // destroyed with its form
    WNDPROC fieldProc_ = nullptr;
    bool mousePressing_ = false;
    bool keyTaken_ = false; // the last key-down does not go on to the field, nor its character
};

DWORD StyleOf(const EditDesign& design)
{
    DWORD style = WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
    if (design.Visible)
        style |= WS_VISIBLE;
    // Without this style the control stops showing its selection when it loses the focus.
    if (!design.HideSelection)
        style |= ES_NOHIDESEL;
    return style;
}

Field::Field(FieldEvents& events, Win32Window& form, const EditDesign& design)
    : events_(events)
    , form_(form)
{
    const DWORD exStyle = design.BorderStyle == TBorderStyle::bsSingle ? WS_EX_CLIENTEDGE : 0;
    window_ = CreateWindowExW(exStyle, L"EDIT", Utf16(design.Text).c_str(), StyleOf(design), 0, 0, 0, 0, form.Window(),
        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        FailToCreate("the key field");
    form.AddField(design, window_);
    // 0 is the system's largest; a paste past the limit is refused whole, never cut (WM_PASTE).
    SendMessageW(window_, EM_LIMITTEXT, design.MaxLength > 0 ? design.MaxLength : 0, 0);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    fieldProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

LRESULT CALLBACK Field::Proc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    return reinterpret_cast<Field*>(GetWindowLongPtrW(field, GWLP_USERDATA))->Handle(message, wParam, lParam);
}

bool Field::HoldsPaste() const
{
    const std::size_t pasted = PastedLengthAnswering(); // first: a sent message may change the field meanwhile
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(
        window_, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    const auto limit = static_cast<std::size_t>(SendMessageW(window_, EM_GETLIMITTEXT, 0, 0));
    const auto kept = static_cast<std::size_t>(GetWindowTextLengthW(window_)) - (selectionEnd - selectionStart);
    return kept + pasted <= limit;
}

LRESULT Field::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const TShiftState shift = ShiftNow();
        keyTaken_ = !events_.KeyDown(static_cast<Word>(wParam), shift);
        if (keyTaken_)
            return 0;
        if (message == WM_KEYDOWN && IsShiftInsert(wParam, shift))
            return SendMessageW(window_, WM_PASTE, 0, 0);
        break;
    }
    case WM_PASTE:
        if (HoldsPaste())
            break;
        PostMessageW(window_, kPasteRefused, 0, 0);
        return 0;
    case kPasteRefused: events_.PasteRefused(); return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        // The character comes after its key-down, which the message loop has already translated.
        if (std::exchange(keyTaken_, false) || IsIgnoredCharacter(message, wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN: {
        mousePressing_ = true;
        const LRESULT result = Default(message, wParam, lParam);
        mousePressing_ = false;
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = Default(message, wParam, lParam);
        events_.FocusGained(mousePressing_);
        return result;
    }
    case WM_GETOBJECT:
        if (const LRESULT object = AnswerObjectRequest(form_, window_, wParam, lParam))
            return object;
        break;
    default: break;
    }
    return Default(message, wParam, lParam);
}

} // namespace

// Rescale puts the new font in font_ before calling this and deletes the old one only once every
// field has been given the new.
void Win32Window::PlaceField(const FieldPlace& field) const
{
    const TRect bounds = Scale().ToDevice(field.Bounds);
    MoveWindow(field.Window, bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
    SendMessageW(field.Window, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    // After the font, which brings its own margins: the text starts right at the field's edge.
    SendMessageW(field.Window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

std::unique_ptr<NativeField> Win32Window::CreateField(FieldEvents& events, const EditDesign& design)
{
    return std::make_unique<Field>(events, *this, design);
}
