/*
 * Sends notices and failures alike to standard error, newline added.
 */
#include "platform/desktop/user_notice.h"

#include <cstdio>

void WriteNotice(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

void ShowFailure(const std::string& line)
{
    WriteNotice(line);
}
