#include "platform/application.h"

// Never destroyed: Run tears down the forms and the windowing system itself, before the
// program's static objects go, which toolkits do not survive.
TApplication* Application = new TApplication;
