// Picture controls: a static showing an image.

#include <QLabel>
#include <QPixmap>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

void PictureControl::SetImage(const Image& image)
{
    impl().picture = image;
    if (auto* label = qobject_cast<QLabel*>(impl().widget.data()))
        label->setPixmap(image.IsNull() ? QPixmap() : QPixmap::fromImage(detail::ImageOf(image)));
}

Image PictureControl::GetImage() const { return impl().picture; }

} // namespace ovram::ui
