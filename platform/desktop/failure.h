#pragma once

#include <string>

// What the platform could not do, for the program to put into words.
struct PlatformFailure {
    enum class Kind {
        NoDisplay, // Detail: the displays asked for
        PlatformNotStarted, // Subject: the toolkit's platform the user named; Detail: the display that is there
        NoWindow, // Subject: the window that could not be created
        OpenerNotStarted, // Subject: the program that opens addresses; Detail: why not
    };

    Kind What;
    std::string Subject;
    std::string Detail;
};
