// The program's own .ico reader against the toolkit's ICO plugin: the same
// pixels for every kind of image it reads, and no image at all, rather
// than a wrong one, for a damaged file.
#include "platform/IconFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, std::uint32_t v)
{
    // Low byte first, so 0x1234 is written as 34 12. Bits above the lowest 16 are dropped.
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t v)
{
    // Two halves, low half first: 0x12345678 is written as 78 56 34 12.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

/// One bitmap image of `bits` a pixel, its colours and mask made up from
/// the pixel's place so that every row, column and palette entry differs.
Bytes Bitmap(int width, int height, unsigned bits, bool withMask = true)
{
    Bytes out;
    // A 40-byte BITMAPINFOHEADER.
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // An icon's bitmap height counts the colour rows and the mask rows together, so it is written
    // as twice the picture's height.
    Put32(out, static_cast<std::uint32_t>(2 * height));
    Put16(out, 1);
    Put16(out, bits);
    // The six remaining header fields are all zero, and a compression of zero means uncompressed
    // rows.
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    if (bits <= 8) {
        // There are 2^bits palette entries, each four bytes in blue, green, red, zero order: 16
        // entries for 4 bits. Since 37 is odd, 37*i gives a different first byte for every entry
        // up to 256.
        for (unsigned i = 0; i < (1u << bits); ++i) {
            out.push_back(static_cast<unsigned char>(37 * i));
            out.push_back(static_cast<unsigned char>(255 - 11 * i));
            out.push_back(static_cast<unsigned char>(91 * i + 5));
            out.push_back(0);
        }
    }
    // Each row is padded to a multiple of four bytes. At width 13 and 4 bits a pixel that is 52
    // bits, which gives (52+31)/32 = 2 words, or 8 bytes.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const unsigned value = static_cast<unsigned>(3 * x + 7 * y);
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The low `bits` of the value become the palette index.
                const unsigned index = value & ((1u << bits) - 1);
                // The leftmost pixel sits in the high bits. At 4 bits, x=0 is shifted by 4 and x=1
                // by 8-4-4=0.
                row[bit / 8] |= static_cast<unsigned char>(index << (8 - bits - bit % 8));
            } else {
                // Three or four bytes a pixel, in blue, green, red order.
                const std::size_t at = static_cast<std::size_t>(x) * (bits / 8);
                row[at] = static_cast<unsigned char>(value * 5);
                row[at + 1] = static_cast<unsigned char>(value * 13);
                row[at + 2] = static_cast<unsigned char>(value * 29);
                // Alpha takes the values 0, 255 and 90, so both transparent and partial alpha are
                // tested.
                if (bits == 32)
                    row[at + 3] = static_cast<unsigned char>((x + y) % 3 == 0 ? 0
                                                             : (x * y) % 2    ? 255
                                                                              : 90);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (withMask) {
        // The mask has one bit a pixel, padded to four bytes, so width 16 gives 4 bytes a row.
        const std::size_t maskRowBytes = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
        for (int y = 0; y < height; ++y) {
            Bytes row(maskRowBytes, 0);
            for (int x = 0; x < width; ++x) {
                // A mask bit is set where (x*y+x)%5 is 0, for example every pixel with x=0. The
                // most significant bit is the leftmost pixel.
                if ((x * y + x) % 5 == 0)
                    row[static_cast<std::size_t>(x) / 8] |=
                        static_cast<unsigned char>(0x80 >> (x % 8));
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

Bytes Png(int side)
{
    // Alpha alternates between 255 and 40. Sides up to 64 keep x*4 within a byte.
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 4, 99, (x + y) % 2 ? 255 : 40));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return Bytes(bytes.begin(), bytes.end());
}

/// An .ico file holding these images, each entry saying `side` px.
Bytes IconFile(const std::vector<std::pair<int, Bytes>>& images)
{
    Bytes out;
    // The header is reserved 0, type 1 for an icon, then the image count.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(images.size()));
    // Image data begins after the 6-byte header and 16 bytes for each entry: two images start at
    // 38.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& [side, data] : images) {
        // The width and height bytes hold side & 0xFF.
        out.push_back(static_cast<unsigned char>(side & 0xFF));
        out.push_back(static_cast<unsigned char>(side & 0xFF));
        out.push_back(0);
        out.push_back(0);
        // Every entry says 1 plane and 32 bits whatever the image really holds, so readers must
        // take the depth from the image itself.
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(data.size()));
        Put32(out, offset);
        // Offsets add up in entry order, matching the order in which the image data is appended
        // below.
        offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.second.begin(), image.second.end());
    return out;
}

std::vector<QImage> ThroughThePlugin(const Bytes& file)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()),
                     static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        // Each image is converted to ARGB32 so that its pixels compare directly with ours.
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

void ExpectSameAsThePlugin(const Bytes& file)
{
    // An empty optional means our reader refused the file.
    const auto ours = ReadIconFileImages(file);
    ASSERT_TRUE(ours.has_value());
    const std::vector<QImage> theirs = ThroughThePlugin(file);
    ASSERT_EQ(ours->size(), theirs.size());
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const QImage mine = (*ours)[i].convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(mine.size(), theirs[i].size()) << i;
        for (int y = 0; y < theirs[i].height(); ++y) {
            for (int x = 0; x < theirs[i].width(); ++x)
                ASSERT_EQ(mine.pixel(x, y), theirs[i].pixel(x, y))
                    << "image " << i << " at " << x << "," << y;
        }
    }
}

TEST(IconFile, TheProgramsIconReadsAsThePluginReadsIt)
{
    std::ifstream in(OSTRAVEN_ICON_FILE, std::ios::binary);
    ASSERT_TRUE(in) << OSTRAVEN_ICON_FILE;
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ExpectSameAsThePlugin(file);
    // The toolkit's reader, where a file goes that ours refuses, gives every
    // image too.
    const std::vector<QImage> fallback = ReadImagesByFormat(file, "ico");
    // The fallback must match the plugin image for image.
    const std::vector<QImage> plugin = ThroughThePlugin(file);
    ASSERT_EQ(fallback.size(), plugin.size());
    for (std::size_t i = 0; i < plugin.size(); ++i)
        EXPECT_EQ(fallback[i].convertToFormat(QImage::Format_ARGB32), plugin[i]) << i;
}

TEST(IconFile, EveryBitmapDepthAndPngReadAsThePluginReadsThem)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"1 bit", IconFile({{32, Bitmap(32, 32, 1)}})},
        {"4 bits", IconFile({{16, Bitmap(16, 16, 4)}})},
        {"8 bits", IconFile({{48, Bitmap(48, 48, 8)}})},
        {"24 bits", IconFile({{24, Bitmap(24, 24, 24)}})},
        {"32 bits", IconFile({{32, Bitmap(32, 32, 32)}})},
        {"32 bits, no mask", IconFile({{16, Bitmap(16, 16, 32, false)}})},
        // Widths whose rows end inside a byte and inside a word.
        {"odd widths", IconFile({{13, Bitmap(13, 13, 4)}, {7, Bitmap(7, 7, 1)}})},
        {"PNG", IconFile({{64, Png(64)}})},
        {"mixed", IconFile({{32, Bitmap(32, 32, 4)}, {64, Png(64)}, {16, Bitmap(16, 16, 8)}})},
    };
    // Each case holds a complete .ico built above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsThePlugin(c.file);
    }
}

Bytes Saved(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return Bytes(bytes.begin(), bytes.end());
}

/// The same PNG with a gamma chunk after its header.
Bytes WithGamma(Bytes png)
{
    // IHDR ends 8 (signature) + 8 + 13 + 4 (CRC) bytes in; the chunk's CRC
    // covers its type and data.
    const Bytes chunk{0, 0, 0, 4, 'g', 'A', 'M', 'A', 0, 0, 0xB1, 0x8F};
    // CRC-32 as PNG defines it: the reflected polynomial 0xEDB88320, a start of all ones and a
    // final inversion. It runs from index 4, skipping the length field.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 4; i < chunk.size(); ++i) {
        crc ^= chunk[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFF;
    // Byte 33 is where IHDR ends, so the new chunk follows it directly.
    Bytes out(png.begin(), png.begin() + 33);
    out.insert(out.end(), chunk.begin(), chunk.end());
    // The CRC is stored most significant byte first, as PNG stores it.
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(crc >> shift));
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

Bytes FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives no bytes, which the later ASSERT_FALSE reports.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

TEST(IconFile, PngPicturesReadAsTheToolkitsReaderReadsThem)
{
    QImage colours(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < colours.height(); ++y) {
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgba(x * 6, y * 8, (x * y) % 256, (x + 3 * y) % 256));
    }
    // The palette copy gets a transparent entry 0, so transparency through the palette is tested.
    QImage palette = colours.convertToFormat(QImage::Format_Indexed8);
    palette.setColor(0, qRgba(10, 20, 30, 0));
    struct Case {
        const char* name;
        Bytes png;
    };
    const Case cases[] = {
        {"16 px theme icon",
         FileBytes(QStringLiteral(OSTRAVEN_THEME_ICONS "/16x16/apps/ostraven.png"))},
        {"32 px theme icon",
         FileBytes(QStringLiteral(OSTRAVEN_THEME_ICONS "/32x32/apps/ostraven.png"))},
        {"48 px theme icon",
         FileBytes(QStringLiteral(OSTRAVEN_THEME_ICONS "/48x48/apps/ostraven.png"))},
        {"the style's group-box frame",
         FileBytes(
             QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"))},
        {"partly transparent", Saved(colours)},
        {"opaque", Saved(colours.convertToFormat(QImage::Format_RGB32))},
        {"palette with a transparent entry", Saved(palette)},
        {"grey", Saved(colours.convertToFormat(QImage::Format_Grayscale8))},
        {"16 bits a sample", Saved(colours.convertToFormat(QImage::Format_RGBA64))},
        {"with a gamma", WithGamma(Saved(colours))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.png.empty());
        QByteArray bytes(reinterpret_cast<const char*>(c.png.data()),
                         static_cast<qsizetype>(c.png.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Qt's own PNG reader is the reference.
        const QImage theirs =
            QImageReader(&buffer, "png").read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(theirs.isNull());
        const QImage ours = ReadPngImage(c.png).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(ours.size(), theirs.size());
        for (int y = 0; y < theirs.height(); ++y) {
            for (int x = 0; x < theirs.width(); ++x)
                ASSERT_EQ(ours.pixel(x, y), theirs.pixel(x, y)) << x << "," << y;
        }
    }
    const Bytes good = Saved(colours);
    // The first 60 bytes alone stop inside the image data, and our reader must give a null image
    // for them.
    EXPECT_TRUE(ReadPngImage(Bytes(good.begin(), good.begin() + 60)).isNull());
}

TEST(IconFile, ADamagedOrForeignFileGivesNoImages)
{
    const Bytes good = IconFile({{16, Bitmap(16, 16, 4)}});
    // Dropping the last 20 bytes cuts into the mask, which for width 16 takes 16 rows of 4 bytes.
    Bytes truncated(good.begin(), good.end() - 20);
    Bytes pastTheEnd = good;
    // The offset field starts 12 bytes into the first entry, which itself starts at byte 6. Byte
    // 18 is its low byte.
    pastTheEnd[18] = 0xFF; // the image's offset, far beyond the file
    Bytes compressed = good;
    // Byte 22 is where the image starts (6 + 16), and 16 bytes further on is the header's
    // compression field.
    compressed[22 + 16] = 1; // run-length encoded bitmaps are not read here
    Bytes huge = good;
    // Byte 22+4 starts the width field, and 22+5 is its second byte.
    huge[22 + 5] = 0x40; // a width of over a million pixels
    Bytes notAnIcon = good;
    // Byte 2 is the file's type field.
    notAnIcon[2] = 2; // a cursor file
    // The empty file is refused too.
    for (const Bytes& file : {Bytes{}, truncated, pastTheEnd, compressed, huge, notAnIcon})
        EXPECT_FALSE(ReadIconFileImages(file).has_value());
}

} // namespace
