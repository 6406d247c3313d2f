/*
 * Parses trimmed text in strict mode, so malformed input is refused rather than repaired, then
 * tests host and scheme.
 */
#include "platform/WebAddress.h"

namespace brivo {

std::optional<QUrl> WebAddress(const QString& text) {
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  return url;
}

}  // namespace brivo
