#pragma once
// A list of equally sized small pictures (16 x 16 for lists, trees and menus),
// addressed by index.

#include <vector>

#include "platform/DeviceContext.h"

namespace ovram::ui {

class ImageList {
public:
    explicit ImageList(int width = 16, int height = 16) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(images_.size()); }

    // Adds one picture, scaled to the list's size; pixels of the mask colour
    // become transparent (kInvalidColor: none). Returns its index.
    int Add(const Image& image, Color mask = kInvalidColor);
    // Cuts a strip of pictures side by side into the list; returns how many were added.
    int AddStrip(const Image& strip, Color mask = kInvalidColor);
    // Adds the picture resource of that number; -1 when there is none.
    int AddPicture(int pictureId);
    void Clear() { images_.clear(); }

    // A copy of one picture; a null image for an index outside the list.
    Image Get(int index) const;
    const Image* At(int index) const;
    // Draws picture index at (x, y), blended over what is there.
    void Draw(DeviceContext& dc, int index, int x, int y) const;

private:
    int width_;
    int height_;
    std::vector<Image> images_;
};

// The picture resource of that number as an image (transparent where the
// resource says NONE); a null image when there is none.
Image LoadPicture(int pictureId);

} // namespace ovram::ui
