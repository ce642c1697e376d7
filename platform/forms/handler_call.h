#pragma once

#include <functional>
#include <string>

class TForm;

// Runs a handler bound from the design; a failure is shown in the form's error box.
void Dispatch(TForm& form, const std::function<void()>& handler);

// Calls a handler bound from the design. When it throws, showFailure is given what went wrong and
// the call returns: the program goes on, and no exception unwinds through the toolkit's frames.
void CallHandler(const std::function<void()>& handler, const std::function<void(const std::string&)>& showFailure);
