#pragma once
// The test main installs the program's resources, as the program does; the
// window layer's own behaviour is checked without them.

#include "platform/Resources.h"

namespace ovram::ui::test {

// Empties the process's resource table for its lifetime, then puts it back.
class WithoutProgramResources {
public:
    WithoutProgramResources() : saved_(Resources()) { Resources().Clear(); }
    ~WithoutProgramResources() { Resources() = saved_; }
    WithoutProgramResources(const WithoutProgramResources&) = delete;
    WithoutProgramResources& operator=(const WithoutProgramResources&) = delete;

private:
    ResourceSet saved_;
};

} // namespace ovram::ui::test
