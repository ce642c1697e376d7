#pragma once

// What screen readers see of a form through MSAA: its client object, with the key field and the
// clickable pictures as its children.

#include "platform/win32/native.h"

// A press that assistive technology asked for, posted so that it runs from the message loop as a
// click does; wParam is the picture's place among the form's pictures.
constexpr UINT kAccessiblePress = WM_APP + 1;

// The answer to WM_GETOBJECT on the form's window and on a field's: our client object for
// OBJID_CLIENT, 0 for anything else, which the system then answers itself.
LRESULT AnswerObjectRequest(Win32Window& form, WPARAM wParam, LPARAM lParam);
LRESULT AnswerObjectRequest(Win32Window& form, HWND field, WPARAM wParam, LPARAM lParam);
// The window is going: its objects answer no more, whoever still holds them.
void DisconnectAccessible(Win32Window& form);
