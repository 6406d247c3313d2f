// The desktop entry and the software-centre metadata against the program:
// they offer Brivo for the files Open accepts, and every text they show has
// a Chinese version.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QMimeDatabase>
#include <QXmlStreamReader>

#include "files/BmpFileName.h"

namespace brivo {
namespace {

const QString kDesktopEntry = QStringLiteral(BRIVO_SOURCE_DIR "/res/" BRIVO_APP_ID ".desktop");
const QString kMetainfo = QStringLiteral(BRIVO_PACKAGING_OUT "/" BRIVO_APP_ID ".metainfo.xml");

QString ReadText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// The keys of the entry's [Desktop Entry] group, localized ones as "Name[zh_CN]".
QMap<QString, QString> DesktopKeys() {
  QMap<QString, QString> keys;
  bool inMainGroup = false;
  for (const QString& line : ReadText(kDesktopEntry).split(u'\n')) {
    if (line.startsWith(u'[')) {
      inMainGroup = line == QLatin1String("[Desktop Entry]");
    } else if (inMainGroup && line.contains(u'=') && !line.startsWith(u'#')) {
      keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
  }
  return keys;
}

struct MetainfoText {
  QString element;
  QString language;  // empty for the untranslated text
};

// The metainfo's media types in order, and which top-level texts it has.
struct Metainfo {
  QStringList mediaTypes;
  QList<MetainfoText> texts;
};

Metainfo ReadMetainfo() {
  Metainfo info;
  QXmlStreamReader xml(ReadText(kMetainfo));
  QStringList path;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      path << xml.name().toString();
      if (path == QStringList{"component", "provides", "mediatype"}) {
        info.mediaTypes << xml.readElementText();
        path.removeLast();
      } else if (path.size() == 2) {
        info.texts.push_back({path.last(), xml.attributes().value("xml:lang").toString()});
      }
    } else if (xml.isEndElement()) {
      path.removeLast();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return info;
}

TEST(MediaTypes, TheDesktopEntryAndTheMetainfoOfferWhatOpenAccepts) {
  const QString line = DesktopKeys().value(QStringLiteral("MimeType"));
  ASSERT_TRUE(line.endsWith(u';')) << "MimeType=" << line.toStdString();
  EXPECT_EQ(line.chopped(1).split(u';'), OpenedMediaTypes());
  EXPECT_EQ(ReadMetainfo().mediaTypes, OpenedMediaTypes());
}

// Every file name the Open dialog offers has one of the listed types, and
// each listed type names files it offers.
TEST(MediaTypes, AreTheTypesOfTheFilesOpenAccepts) {
  const QMimeDatabase db;
  for (const QString& name : OpenedMediaTypes()) {
    const QMimeType type = db.mimeTypeForName(name);
    ASSERT_TRUE(type.isValid()) << name.toStdString();
    bool opened = false;
    for (const QString& suffix : type.suffixes())
      opened |= HasPictureExtension("picture." + suffix);
    EXPECT_TRUE(opened) << name.toStdString() << " names no file Open accepts";
  }
  for (const QMimeType& type : db.allMimeTypes()) {
    for (const QString& suffix : type.suffixes()) {
      for (const QString& file : {"picture." + suffix, "PICTURE." + suffix.toUpper()}) {
        if (!HasPictureExtension(file)) continue;
        QStringList names = type.aliases();
        names << type.name();
        bool listed = false;
        for (const QString& n : names) listed |= OpenedMediaTypes().contains(n);
        EXPECT_TRUE(listed) << "Open accepts " << file.toStdString() << ", a "
                            << type.name().toStdString() << " the list does not name";
      }
    }
  }
}

TEST(DesktopTexts, EveryShownTextHasAChineseVersion) {
  const auto keys = DesktopKeys();
  for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
    EXPECT_FALSE(keys.value(QString::fromLatin1(key)).isEmpty()) << key;
    EXPECT_FALSE(keys.value(QStringLiteral("%1[zh_CN]").arg(key)).isEmpty()) << key;
  }
  const QList<MetainfoText> texts = ReadMetainfo().texts;
  for (const char* element : {"name", "summary"}) {
    for (const char* language : {"", "zh_CN"}) {
      const bool present = std::any_of(texts.begin(), texts.end(), [&](const MetainfoText& t) {
        return t.element == QLatin1String(element) && t.language == QLatin1String(language);
      });
      EXPECT_TRUE(present) << "no <" << element << "> in '" << language << "'";
    }
  }
}

}  // namespace
}  // namespace brivo
