#include "app/notices.h"

namespace {

std::string Line(const std::string& text)
{
    return "quorian-downloader: " + text;
}

} // namespace

std::string FailureLine(const PlatformFailure& failure)
{
    switch (failure.What) {
    case PlatformFailure::Kind::NoDisplay:
        return Line("needs a graphical display, and none could be opened (" + failure.Detail + ")");
    case PlatformFailure::Kind::PlatformNotStarted:
        return Line("the display is there (" + failure.Detail + "), but the platform that " + failure.Subject
            + " names could not start on it; unset QT_QPA_PLATFORM or name another");
    case PlatformFailure::Kind::NoWindow: return Line(failure.Subject + " could not be created");
    case PlatformFailure::Kind::OpenerNotStarted:
        return Line("could not start " + failure.Subject + " to open the registration page (" + failure.Detail + ")");
    }
    return Line("the windowing system failed");
}

// Only a broken build can get here: the design is embedded.
std::string FailureLine(const DesignError& error)
{
    return Line(error.what());
}

std::string KeyTooLongLine()
{
    return Line("the key is too long to open in the browser");
}

std::string OpenerNotStartedMessage(const std::string& opener)
{
    return "The registration page could not be opened, because " + opener
        + " could not be started. Check that it is installed and working, then press the button again.";
}

std::string KeyTooLongMessage()
{
    return "The text in the field is too long to be a registration key, so the registration page was not opened. "
           "Check that only the key was pasted into the field, then press the button again.";
}
