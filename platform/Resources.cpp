/*
 * Turns the JSON table embedded in the program into strings, menus, accelerators and dialog
 * templates, and loads bitmaps from embedded files of their own. The JSON lookups go through
 * Entry, which reads a table parsed once and kept for the rest of the run. Missing keys are not
 * treated as errors: Qt's JSON values convert to empty strings, zeros, false or empty arrays, and
 * the loaders build on that.
 */
#include "platform/Resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The resources are linked from a static library, where nothing else would
// pull their registration in.
static void RegisterResources() {
  // Kept outside the namespace because Qt's macro declares a function at global scope and cannot
  // be used inside one.
  Q_INIT_RESOURCE(brivo);
}

namespace brivo {
namespace {

const QJsonObject& Table() {
  // Built on the first lookup, and only once even if several threads arrive together. If the file
  // cannot be opened or parsed, the table stays empty and each lookup gives an empty result.
  static const QJsonObject table = [] {
    RegisterResources();
    QFile file(QStringLiteral(":/resources.json"));
    if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
  }();
  return table;
}

QJsonValue Entry(const char* kind, int id) {
  // JSON object keys are text, so id 128 is looked up as "128". An absent kind becomes an empty
  // object, and the lookup in it gives an undefined value.
  return Table().value(QLatin1String(kind)).toObject().value(QString::number(id));
}

}  // namespace

QString Resources::LoadString(int id) {
  return Entry("strings", id).toString();
}

std::vector<MenuResource> Resources::LoadMenu(int id) {
  std::vector<MenuResource> menus;
  for (const QJsonValue& m : Entry("menus", id).toArray()) {
    MenuResource menu;
    menu.caption = m[QLatin1String("caption")].toString();
    for (const QJsonValue& i : m[QLatin1String("items")].toArray()) {
      MenuItemResource item;
      item.caption = i[QLatin1String("caption")].toString();
      item.id = i[QLatin1String("id")].toInt();
      item.separator = i[QLatin1String("separator")].toBool();
      item.disabled = i[QLatin1String("disabled")].toBool();
      menu.items.push_back(item);
    }
    menus.push_back(menu);
  }
  return menus;
}

std::vector<AcceleratorResource> Resources::LoadAccelerators(int id) {
  std::vector<AcceleratorResource> table;
  for (const QJsonValue& a : Entry("accelerators", id).toArray()) {
    table.push_back({a[QLatin1String("key")].toString(), a[QLatin1String("control")].toBool(),
                     a[QLatin1String("shift")].toBool(), a[QLatin1String("id")].toInt()});
  }
  return table;
}

QImage Resources::LoadBitmap(int id) {
  // Id 5 names :/bitmaps/5.bmp; if it cannot be loaded, the image is null.
  return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
}

std::optional<DialogTemplate> Resources::LoadDialog(int id) {
  const QJsonValue entry = Entry("dialogs", id);
  // Checked explicitly, since an unknown id would otherwise yield a template filled with defaults
  // that looks like a real, empty dialog.
  if (!entry.isObject()) return std::nullopt;
  static const std::pair<const char*, ControlKind> kKinds[] = {
      {"button", ControlKind::PushButton},
      {"defbutton", ControlKind::DefaultPushButton},
      {"ownerdraw", ControlKind::OwnerDrawButton},
      {"groupbox", ControlKind::GroupBox},
      {"label", ControlKind::Label},
      {"edit", ControlKind::Edit},
      {"picture", ControlKind::Picture}};
  DialogTemplate t;
  t.caption = entry[QLatin1String("caption")].toString();
  t.units = {entry[QLatin1String("width")].toInt(), entry[QLatin1String("height")].toInt()};
  t.fontFace = entry[QLatin1String("font")].toString();
  // 8 applies only when the entry gives no usable point size.
  t.pointSize = entry[QLatin1String("pointSize")].toInt(8);
  for (const QJsonValue& c : entry[QLatin1String("controls")].toArray()) {
    DialogControl control;
    const QString kind = c[QLatin1String("kind")].toString();
    bool known = false;
    for (const auto& [name, k] : kKinds) {
      if (kind == QLatin1String(name)) {
        control.kind = k;
        known = true;
      }
    }
    // A control of a kind not in the table is left out, and the rest of the dialog still loads.
    if (!known) continue;
    // A control without an id gets -1, which keeps it distinct from one given id 0.
    control.id = c[QLatin1String("id")].toInt(-1);
    control.text = c[QLatin1String("text")].toString();
    control.units = Rect::FromSize(c[QLatin1String("x")].toInt(), c[QLatin1String("y")].toInt(),
                                   c[QLatin1String("w")].toInt(), c[QLatin1String("h")].toInt());
    control.clientEdge = c[QLatin1String("clientEdge")].toBool();
    control.bitmap = c[QLatin1String("bitmap")].toInt();
    control.centered = c[QLatin1String("align")].toString() == QLatin1String("center");
    t.controls.push_back(control);
  }
  return t;
}

QString Resources::DocumentStringField(int id, int index) {
  // Empty fields are kept, so positions hold: in "A\n\nB" index 1 is empty and index 2 is "B". An
  // index out of range gives a null string.
  const QStringList fields = LoadString(id).split(QLatin1Char('\n'));
  return index >= 0 && index < fields.size() ? fields[index] : QString();
}

}  // namespace brivo
