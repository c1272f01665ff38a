// The program's own .ico reader against the toolkit's ICO plugin: the same
// pixels for every kind of image it reads, and no image at all, rather
// than a wrong one, for a damaged file.
#include "platform/IconFile.h"

#include <QBuffer>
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
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

/// One bitmap image of `bits` a pixel, its colours and mask made up from
/// the pixel's place so that every row, column and palette entry differs.
Bytes Bitmap(int width, int height, unsigned bits, bool withMask = true)
{
    Bytes out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(2 * height));
    Put16(out, 1);
    Put16(out, bits);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    if (bits <= 8) {
        for (unsigned i = 0; i < (1u << bits); ++i) {
            out.push_back(static_cast<unsigned char>(37 * i));
            out.push_back(static_cast<unsigned char>(255 - 11 * i));
            out.push_back(static_cast<unsigned char>(91 * i + 5));
            out.push_back(0);
        }
    }
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        Bytes row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const unsigned value = static_cast<unsigned>(3 * x + 7 * y);
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const unsigned index = value & ((1u << bits) - 1);
                row[bit / 8] |= static_cast<unsigned char>(index << (8 - bits - bit % 8));
            } else {
                const std::size_t at = static_cast<std::size_t>(x) * (bits / 8);
                row[at] = static_cast<unsigned char>(value * 5);
                row[at + 1] = static_cast<unsigned char>(value * 13);
                row[at + 2] = static_cast<unsigned char>(value * 29);
                if (bits == 32)
                    row[at + 3] = static_cast<unsigned char>((x + y) % 3 == 0 ? 0
                                                             : (x * y) % 2    ? 255
                                                                              : 90);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (withMask) {
        const std::size_t maskRowBytes = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
        for (int y = 0; y < height; ++y) {
            Bytes row(maskRowBytes, 0);
            for (int x = 0; x < width; ++x) {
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
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& [side, data] : images) {
        out.push_back(static_cast<unsigned char>(side & 0xFF));
        out.push_back(static_cast<unsigned char>(side & 0xFF));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(data.size()));
        Put32(out, offset);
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
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

void ExpectSameAsThePlugin(const Bytes& file)
{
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsThePlugin(c.file);
    }
}

TEST(IconFile, ADamagedOrForeignFileGivesNoImages)
{
    const Bytes good = IconFile({{16, Bitmap(16, 16, 4)}});
    Bytes truncated(good.begin(), good.end() - 20);
    Bytes pastTheEnd = good;
    pastTheEnd[18] = 0xFF; // the image's offset, far beyond the file
    Bytes compressed = good;
    compressed[22 + 16] = 1; // run-length encoded bitmaps are not read here
    Bytes huge = good;
    huge[22 + 5] = 0x40; // a width of over a million pixels
    Bytes notAnIcon = good;
    notAnIcon[2] = 2; // a cursor file
    for (const Bytes& file : {Bytes{}, truncated, pastTheEnd, compressed, huge, notAnIcon})
        EXPECT_FALSE(ReadIconFileImages(file).has_value());
}

} // namespace
