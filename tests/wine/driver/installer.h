#pragma once

#include <windows.h>

#include <string>

// What an installer shows and how a deployment tool runs it, seen from outside.

// The visible windows whose titles start with that one (message boxes, an installer's, whose
// title goes on with the page), each with the texts of its controls; then the button of id `answer` (such as IDOK) is
// clicked in each, unless it is 0.
std::string DialogsTitled(const std::wstring& title, WPARAM answer);
// Runs a command line as it stands, as a deployment tool runs an uninstall entry's, and waits up
// to the timeout for its exit code (-1 if it runs on), still dispatching this thread's messages.
std::string RunCommandLine(std::wstring commandLine, DWORD milliseconds);
