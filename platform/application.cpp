#include "platform/application.h"

namespace {

TApplication theApplication;

}  // namespace

TApplication* Application = &theApplication;
