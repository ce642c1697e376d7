/*
 * Initialises GoogleTest and the application before the tests run, offscreen unless
 * QT_QPA_PLATFORM is already set.
 */
#include "app/main.h"
#include "platform/forms/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    Application->SetTitle(kStartupTitle);
    return RUN_ALL_TESTS();
}
