#include "platform/StylePixmaps.h"

#include "platform/IconFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

namespace {

// The group box's frame, drawn by the Fusion style (the default, and the
// base of qt6ct's style).
constexpr const char* kStylePictures[] = {
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png",
};

/// A number as the toolkit's cache keys spell it: each byte in memory
/// order, low digit first.
template <typename T> QString KeyDigits(T value)
{
    constexpr char kDigits[] = "0123456789abcdef";
    const auto* byte = reinterpret_cast<const unsigned char*>(&value);
    QString digits;
    for (unsigned i = 0; i < sizeof value; ++i) {
        digits += QLatin1Char(kDigits[byte[i] & 0xF]);
        digits += QLatin1Char(kDigits[byte[i] >> 4]);
    }
    return digits;
}

/// The key under which QPixmap::load finds a file's picture in the cache.
/// The toolkit does not publish it; were it to change, the style would
/// load the picture itself as before, only more slowly.
QString LoadKey(const QFileInfo& info)
{
    constexpr unsigned kPixmapType = 0;
    return QLatin1String("qt_pixmap") + info.absoluteFilePath() +
           KeyDigits(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
           KeyDigits(static_cast<quint64>(info.size())) + KeyDigits(kPixmapType);
}

} // namespace

void PrimeStylePixmaps()
{
    for (const char* name : kStylePictures) {
        const QString path = QString::fromLatin1(name);
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        const QString key = LoadKey(info);
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray png = file.readAll();
        const QImage image = ReadPngImage({reinterpret_cast<const unsigned char*>(png.constData()),
                                           static_cast<std::size_t>(png.size())});
        if (!image.isNull())
            QPixmapCache::insert(key, QPixmap::fromImage(image));
    }
}
