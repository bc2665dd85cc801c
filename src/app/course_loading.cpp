#include "app/course_loading.h"

#include "app/installation.h"

void LoadCourse() {}
