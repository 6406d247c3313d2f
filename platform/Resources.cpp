#include "platform/Resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The resources are linked from a static library, where nothing else would
// pull their registration in.
static void RegisterResources() {
  Q_INIT_RESOURCE(brivo);
}

namespace brivo {
namespace {

const QJsonObject& Table() {
  static const QJsonObject table = [] {
    RegisterResources();
    QFile file(QStringLiteral(":/resources.json"));
    if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
  }();
  return table;
}

QJsonValue Entry(const char* kind, int id) {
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
                     a[QLatin1String("id")].toInt()});
  }
  return table;
}

QImage Resources::LoadBitmap(int id) {
  return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
}

QString Resources::DocumentStringField(int id, int index) {
  const QStringList fields = LoadString(id).split(QLatin1Char('\n'));
  return index >= 0 && index < fields.size() ? fields[index] : QString();
}

}  // namespace brivo
