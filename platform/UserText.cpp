/*
 * Renders a UserText as plain English from the inside out: each value becomes a string first, then
 * FillPlaces puts those strings into the %1 to %9 places of its parent.
 */
#include "platform/UserText.h"

namespace brivo {

UserText UserText::Verbatim(std::string value) {
  UserText t;
  t.text_ = std::move(value);
  t.verbatim_ = true;
  return t;
}

std::string UserText::English() const {
  if (verbatim_) return text_;
  std::vector<std::string> values;
  values.reserve(values_.size());
  for (const UserText& v : values_) values.push_back(v.English());
  return FillPlaces(text_, values);
}

std::string FillPlaces(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto at = static_cast<std::size_t>(text[i + 1] - '1');
      if (at < values.size()) out += values[at];
      // Steps over the digit; the inserted value is not scanned, so a %2 inside it stays.
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace brivo
