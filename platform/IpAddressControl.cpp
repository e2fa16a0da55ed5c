// IP address fields: four numbers of 0 to 255.

#include <QLineEdit>
#include <QStringList>

#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

void IpAddressControl::SetAddress(std::uint32_t a)
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data())) {
        // Held across setText, which emits its change signal before it returns.
        QuietScope quiet(impl());
        e->setText(QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF));
    }
}

int IpAddressControl::GetAddress(std::uint32_t& address) const
{
    address = 0;
    auto* e = qobject_cast<QLineEdit*>(impl().widget.data());
    if (e == nullptr)
        return 0;
    const QStringList parts = e->text().split(QLatin1Char('.'));
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        int v = 0;
        if (i < parts.size() && !parts[i].trimmed().isEmpty()) {
            bool ok = false;
            v = parts[i].trimmed().toInt(&ok);
            if (ok) {
                ++filled;
                v = std::clamp(v, 0, 255); // a field above 255 reads as 255
            } else {
                v = 0;
            }
        }
        // Blank fields are shifted in too, so that the later ones keep their place.
        address = (address << 8) | static_cast<std::uint32_t>(v);
    }
    return filled;
}

bool IpAddressControl::IsBlank() const
{
    std::uint32_t a = 0;
    return GetAddress(a) == 0;
}

void IpAddressControl::ClearAddress()
{
    if (auto* e = qobject_cast<QLineEdit*>(impl().widget.data())) {
        QuietScope quiet(impl());
        e->clear();
    }
}

} // namespace ovram::ui
