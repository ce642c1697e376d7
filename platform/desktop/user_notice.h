#pragma once

#include <string>

// A line for whoever reads the program's notices: standard error where the platform gives a
// program one (Linux); nowhere where it does not (a Windows program has no console).
void WriteNotice(const std::string& line);

// A failure that stops the program, told where its user sees it: standard error on Linux, a
// message box on Windows.
void ShowFailure(const std::string& line);
