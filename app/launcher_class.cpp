/*
 * Pairs the address of each control field, and each handler, with the name the design binds it by,
 * so a renamed control needs changing here too.
 */
#include "app/launcher_class.h"

Published LauncherClass(const LauncherFields& fields, const LauncherHandlers& handlers)
{
    return {
        .Fields = { { "BackgroundImage", fields.BackgroundImage }, { "BtnImage", fields.BtnImage },
            { "DownBtnImage", fields.DownBtnImage }, { "UpBtnImage", fields.UpBtnImage },
            { "RegKeyEdit", fields.RegKeyEdit } },
        .Methods = { { "FormShow", handlers.FormShow }, { "BtnImageClick", handlers.BtnImageClick },
            { "RegKeyEditKeyDown", handlers.RegKeyEditKeyDown } },
    };
}
