#pragma once

#include <cstddef>

// How many characters a paste brings into a single-line field: the clipboard text's first line.
// The system hands a clipboard text over whole to the process that asks for it, and keeps it
// there, so a copy of the program measures it: a long text never comes into the launcher's own
// process. The window goes on answering meanwhile.
std::size_t PastedLengthAnswering();

// In a copy of the program started to measure a paste: measures it and ends the process with the
// length. Returns at once in any other start.
void AnswerPasteLengthRequest();
