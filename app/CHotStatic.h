#pragma once

#include <QFont>
#include <QString>
#include <optional>

#include "platform/Color.h"
#include "platform/SurfaceWidget.h"

namespace brivo {

class UserPrompts;

// A static text that is a link: its own painting, underlined from the left
// edge in blue, purple once it has opened the browser; a click, or Space or
// Enter once Tab has brought the focus to it, opens m_strURL in the
// desktop's browser when it is a web address.
class CHotStatic : public SurfaceWidget {
 public:
  CHotStatic(UserPrompts* prompts, const QString& text, QWidget* parent = nullptr);

  void SetURL(const QString& url) { m_strURL = url; }
  const QString& Text() const { return text_; }
  // The click: the browser on m_strURL; a beep when the address is refused,
  // and when no browser starts, a message that gives the address.
  void OnClicked();

  ColorRef m_crLink = Rgb(0, 0, 255);
  ColorRef m_crVisited = Rgb(128, 0, 128);
  bool m_bVisited = false;
  std::optional<QFont> m_fontLink;  // made at the first paint
  QString m_strURL;

 protected:
  void OnPaint(DrawContext& dc, const Rect& client) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  UserPrompts* prompts_;
  QString text_;
};

}  // namespace brivo
