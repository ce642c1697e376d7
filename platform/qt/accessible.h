#pragma once

// Makes the program and its launcher windows readable to screen readers: the program named by
// its title, each window as a frame, and each picture control that takes clicks as a push
// button, which has no widget of its own. Safe to call again.
void InstallAccessibleForms();
