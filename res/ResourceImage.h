#pragma once
// The program's resources as the build compiled them (ovram-rscids --image).

#include <string_view>

namespace ovram::res::detail {

extern const std::string_view kResourceImage;

} // namespace ovram::res::detail
