#pragma once

// Makes launcher windows readable to screen readers: the window as a frame, and each picture
// control that takes clicks as a push button, which has no widget of its own. Safe to call again.
void InstallAccessibleForms();
