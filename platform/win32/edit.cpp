#include "platform/win32/native.h"
#include "platform/win32/utf16.h"

#include <utility>

namespace {

TShiftState ShiftNow()
{
    auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return static_cast<TShiftState>(
        (held(VK_SHIFT) ? ssShift : 0) | (held(VK_MENU) ? ssAlt : 0) | (held(VK_CONTROL) ? ssCtrl : 0));
}

// The only field of its window, and a single line: Enter (also with Ctrl or Alt), Tab and
// Escape insert nothing, move nothing and must not make the field beep.
bool IsIgnoredCharacter(UINT message, WPARAM character)
{
    if (character == '\r')
        return true;
    return message == WM_CHAR && (character == '\n' || character == '\t' || character == VK_ESCAPE);
}

LRESULT FocusGained(BackendAccess::EditNative& native, HWND field, WPARAM wParam, LPARAM lParam)
{
    const bool becomesFocusedControl = !std::exchange(native.IsFocusedControl, true);
    const LRESULT result = CallWindowProcW(native.FieldProc, field, WM_SETFOCUS, wParam, lParam);
    // Coming back to an inactive window keeps caret and selection; a click places the caret.
    if (native.AutoSelect && becomesFocusedControl && !native.MousePressing)
        SendMessageW(field, EM_SETSEL, 0, -1);
    return result;
}

LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& edit = *reinterpret_cast<TEdit*>(GetWindowLongPtrW(field, GWLP_USERDATA));
    auto& native = BackendAccess::NativeOf(edit);
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        native.KeyTaken = !BackendAccess::KeyDown(edit, static_cast<Word>(wParam), ShiftNow());
        if (native.KeyTaken)
            return 0;
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        // The character comes after its key-down, which the message loop has already translated.
        if (std::exchange(native.KeyTaken, false) || IsIgnoredCharacter(message, wParam))
            return 0;
        break;
    case WM_LBUTTONDOWN: {
        native.MousePressing = true;
        const LRESULT result = CallWindowProcW(native.FieldProc, field, message, wParam, lParam);
        native.MousePressing = false;
        return result;
    }
    case WM_SETFOCUS: return FocusGained(native, field, wParam, lParam);
    default: break;
    }
    return CallWindowProcW(native.FieldProc, field, message, wParam, lParam);
}

DWORD StyleOf(const EditDesign& design)
{
    DWORD style = WS_CHILD | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
    if (design.Visible)
        style |= WS_VISIBLE;
    if (!design.HideSelection)
        style |= ES_NOHIDESEL;
    return style;
}

} // namespace

TEdit::TEdit(TForm& parent, const EditDesign& design)
    : TControl(parent, design)
    , native_(std::make_unique<Native>())
{
    const DWORD exStyle = design.BorderStyle == TBorderStyle::bsSingle ? WS_EX_CLIENTEDGE : 0;
    const HWND field = CreateWindowExW(exStyle, L"EDIT", Utf16(design.Text).c_str(), StyleOf(design), design.Left,
        design.Top, design.Width, design.Height, reinterpret_cast<HWND>(parent.Handle()), nullptr,
        GetModuleHandleW(nullptr), nullptr);
    if (field == nullptr)
        FailStartup("quorian-downloader: the key field could not be created");
    native_->Window = field;
    native_->AutoSelect = design.AutoSelect;
    SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(BackendAccess::NativeOf(parent).Font), FALSE);
    // After the font, which brings its own margins: the text starts right at the field's edge.
    SendMessageW(field, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    SendMessageW(field, EM_LIMITTEXT, 0, 0); // the system's largest
    SetWindowLongPtrW(field, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    native_->FieldProc
        = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    return TextOf(native_->Window);
}
