#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the translation tools; the text itself stays as it is
// until it is shown. The same macro as Qt's, for code that holds no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace brivo {

// A text for the user from code that holds no Qt: English words with %1 to
// %9 where its values go, each value a text of its own or a number or name
// shown as it is. Marked texts belong to the "brivo::Pictures" translation;
// ShownText (platform/UiLanguage.h) shows them in the interface language.
class UserText {
 public:
  UserText() = default;
  // `text` marked with QT_TRANSLATE_NOOP, so that it has a translation.
  UserText(const char* text, std::vector<UserText> values = {})
      : text_(text), values_(std::move(values)) {}
  static UserText Verbatim(std::string value);
  static UserText Number(std::int64_t value) { return Verbatim(std::to_string(value)); }

  bool empty() const { return text_.empty(); }
  bool IsVerbatim() const { return verbatim_; }
  // The text to translate, or the value itself.
  const std::string& Text() const { return text_; }
  const std::vector<UserText>& Values() const { return values_; }
  // The words in English with the values put in.
  std::string English() const;

 private:
  std::string text_;
  bool verbatim_ = false;
  std::vector<UserText> values_;
};

// `text` with %1 to %9 replaced by `values` (a place without a value is
// left out).
std::string FillPlaces(std::string_view text, const std::vector<std::string>& values);

inline bool operator==(const UserText& a, const UserText& b) {
  return a.English() == b.English();
}
inline bool operator==(const UserText& a, const std::string& english) {
  return a.English() == english;
}
inline bool operator==(const UserText& a, const char* english) {
  return a.English() == english;
}
inline std::ostream& operator<<(std::ostream& out, const UserText& text) {
  return out << text.English();
}

}  // namespace brivo
