#pragma once
// Numbers of the list pictures that dialogs mark their rows and legends with
// (the ones the bases draw themselves are in kit/ListPresentation.h).

namespace ovram::list_image {

inline constexpr int kEnabled = 33;
inline constexpr int kDisabled = 34;
inline constexpr int kLinkUp = 5;
inline constexpr int kLinkDown = 8;

} // namespace ovram::list_image
