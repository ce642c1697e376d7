#pragma once

#include <cstddef>

// How many characters a paste brings into a single-line field: the clipboard text's first line.
// A copy of the program measures it, so that a text of any size is never handed over to the
// launcher's own process; the window goes on answering meanwhile.
std::size_t PastedLengthAnswering();

// In a copy of the program started to measure a paste: measures it and ends the process with the
// length. Returns at once in any other start.
void AnswerPasteLengthRequest();
