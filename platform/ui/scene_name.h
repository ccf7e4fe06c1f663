#pragma once
// A scene as code names it: its storyboard and its identifier there. An
// application declares each of its scenes once as a constant of this kind and
// registers and asks for the scene by that constant.

namespace platform {

struct SceneName {
    const char* storyboard;
    const char* identifier;
};

}  // namespace platform
