#pragma once
// Loading the course into memory at start-up.

// Loads the course tables, in their fixed order, after the interface. Throws
// StartupFailure naming the file (and line) at fault.
void LoadCourse();
