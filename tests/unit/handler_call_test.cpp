#include "platform/forms/handler_call.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

std::optional<std::string> FailureShownFor(const std::function<void()>& handler)
{
    std::optional<std::string> shown;
    CallHandler(handler, [&](const std::string& message) {
        // Catches a second report, which would otherwise silently replace the first.
        EXPECT_FALSE(shown) << "a second box for one failure";
        shown = message;
    });
    return shown;
}

TEST(CallHandler, ShowsWhatAFailingHandlerThrewAndReturns)
{
    int calls = 0;
    EXPECT_EQ(FailureShownFor([&] { ++calls; }), std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FailureShownFor([] { throw std::runtime_error("no page for this key"); }), "no page for this key");
    EXPECT_EQ(FailureShownFor([] { throw 42; }), "An unexpected failure stopped this action.");
}

} // namespace
