#pragma once

#include <windows.h>

#include <bit>

// A function of a system library, looked up when first needed: a library the program needs
// only for some of what it does is loaded then, from the system folder only, and a function
// that came with a later system than the program runs on is simply null where it is missing.
template <class Function> Function SystemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // GetProcAddress gives every function one type; a bit copy gives it back its own, with no
    // cast between function types.
    return module != nullptr ? std::bit_cast<Function>(GetProcAddress(module, name)) : nullptr;
}
