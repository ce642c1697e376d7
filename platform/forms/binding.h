#pragma once

#include "platform/forms/form.h"
#include "platform/readers/design.h"

// Fails with DesignError when the design and the class do not match name for name and kind for
// kind, so that a form is never left with an unbound field or handler.
void CheckBindings(const FormDesign& design, const Published& published);
