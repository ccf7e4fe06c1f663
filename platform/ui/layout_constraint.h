#pragma once
// One constant of a storyboard's layout (a width, a height, a spacing) that
// code may change at run time. The screen that owns it places its views
// from the constants when it lays them out.

namespace platform {

struct LayoutConstraint {
    double constant = 0;
};

}  // namespace platform
