#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace brivo {

// The address, when it is a well-formed http: or https: URL with a host;
// nothing otherwise. Only such addresses go to the desktop's browser, so a
// text can never make it run a program or open a local file.
std::optional<QUrl> WebAddress(const QString& text);

}  // namespace brivo
