#include "platform/IconFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSysInfo>

#include <png.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
// Larger than any icon image; a damaged size field must not ask for more.
constexpr std::int64_t kLargestSide = 1024;

std::uint32_t Le16(std::span<const unsigned char> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t Le32(std::span<const unsigned char> bytes, std::size_t at)
{
    return Le16(bytes, at) | (Le16(bytes, at + 2) << 16);
}

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const unsigned char> data)
{
    return data.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

std::uint32_t Be32(std::span<const unsigned char> bytes, std::size_t at)
{
    return (static_cast<std::uint32_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
           (bytes[at + 2] << 8) | bytes[at + 3];
}

/// A PNG of at most 8 bits a sample and without colour-space chunks, which
/// libpng and the toolkit's reader turn into the same pixels; the toolkit
/// keeps a gamma or a profile as the image's colour space instead.
bool IsPlainPng(std::span<const unsigned char> png)
{
    if (!IsPng(png))
        return false;
    std::size_t at = kPngSignature.size();
    while (at + 8 <= png.size()) {
        const std::uint32_t length = Be32(png, at);
        const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        if (type == "IHDR" && (at + 8 + 13 > png.size() || png[at + 8 + 8] > 8))
            return false;
        if (type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP")
            return false;
        if (type == "IDAT")
            return true;
        // A chunk is its length, type, data and CRC; one cut short ends the search.
        if (png.size() - at < 12 || length > png.size() - at - 12)
            return false;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

/// A bitmap image: the header, the palette, the colour rows and the mask
/// rows, each row a whole number of 32-bit words, the bottom row first.
std::optional<QImage> ReadBitmap(std::span<const unsigned char> data)
{
    if (data.size() < kBitmapHeaderSize || Le32(data, 0) < kBitmapHeaderSize)
        return std::nullopt;
    const std::size_t headerSize = Le32(data, 0);
    const auto width = static_cast<std::int32_t>(Le32(data, 4));
    // The height counts the colour rows and the mask rows together.
    const auto doubleHeight = static_cast<std::int32_t>(Le32(data, 8));
    const std::uint32_t bits = Le16(data, 14);
    const std::uint32_t compression = Le32(data, 16);
    std::uint32_t colours = Le32(data, 32);
    if (width <= 0 || width > kLargestSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kLargestSide || compression != 0)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    const int height = doubleHeight / 2;
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        if (colours == 0 || colours > most)
            colours = most;
    } else {
        colours = 0;
    }
    const std::size_t paletteAt = headerSize;
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t maskRowBytes = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t pixelsAt = paletteAt + 4 * static_cast<std::size_t>(colours);
    const std::size_t maskAt = pixelsAt + rowBytes * static_cast<std::size_t>(height);
    // Only a palette image needs its mask.
    const bool hasMask = data.size() >= maskAt + maskRowBytes * static_cast<std::size_t>(height);
    if (data.size() < maskAt || (bits <= 8 && !hasMask))
        return std::nullopt;

    const auto paletteColour = [&](std::uint32_t index) -> QRgb {
        if (index >= colours)
            return qRgb(0, 0, 0);
        const std::size_t at = paletteAt + 4 * static_cast<std::size_t>(index);
        return qRgb(data[at + 2], data[at + 1], data[at]);
    };
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = pixelsAt + rowBytes * static_cast<std::size_t>(height - 1 - y);
        const std::size_t maskRow =
            maskAt + maskRowBytes * static_cast<std::size_t>(height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            QRgb pixel = 0;
            switch (bits) {
            case 32: {
                const std::size_t at = row + 4 * ux;
                pixel = qRgba(data[at + 2], data[at + 1], data[at], data[at + 3]);
                break;
            }
            case 24: {
                const std::size_t at = row + 3 * ux;
                pixel = qRgb(data[at + 2], data[at + 1], data[at]);
                break;
            }
            default: {
                const std::size_t bit = ux * bits;
                const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
                pixel = paletteColour((data[row + bit / 8] >> shift) & ((1u << bits) - 1));
                break;
            }
            }
            // Palette images take their transparency from the mask, a clear
            // pixel wholly transparent; 32-bit ones carry alpha of their
            // own. A 24-bit image is shown opaque, as the toolkit shows it.
            if (bits <= 8 && ((data[maskRow + ux / 8] >> (7 - ux % 8)) & 1))
                pixel = 0;
            line[x] = pixel;
        }
    }
    // Stored premultiplied, as the toolkit stores what it reads: the same
    // pixels, and no conversion when the window shows them.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

std::optional<std::vector<QImage>> ReadIconFileImages(std::span<const unsigned char> file)
{
    if (file.size() < kDirectorySize || Le16(file, 0) != 0 || Le16(file, 2) != 1)
        return std::nullopt;
    const std::size_t count = Le16(file, 4);
    if (count == 0 || file.size() < kDirectorySize + kEntrySize * count)
        return std::nullopt;
    std::vector<QImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectorySize + kEntrySize * i;
        const std::size_t size = Le32(file, entry + 8);
        const std::size_t offset = Le32(file, entry + 12);
        if (offset > file.size() || size > file.size() - offset)
            return std::nullopt;
        const std::span<const unsigned char> data = file.subspan(offset, size);
        std::optional<QImage> image;
        if (!IsPng(data))
            image = ReadBitmap(data);
        else if (QImage read = ReadPngImage(data); !read.isNull())
            image = std::move(read);
        if (!image)
            return std::nullopt;
        images.push_back(std::move(*image));
    }
    return images;
}

std::vector<QImage> ReadImagesByFormat(std::span<const unsigned char> data, const char* format)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    std::vector<QImage> images;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        // The reader starts at the first image; a one-image format has no
        // other to jump to.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        if (QImage image = reader.read(); !image.isNull())
            images.push_back(std::move(image));
    }
    return images;
}

namespace {

QImage ReadThroughTheToolkit(std::span<const unsigned char> png)
{
    std::vector<QImage> images = ReadImagesByFormat(png, "png");
    return images.empty() ? QImage() : std::move(images.front());
}

} // namespace

QImage ReadPngImage(std::span<const unsigned char> png)
{
    if (!IsPlainPng(png))
        return ReadThroughTheToolkit(png);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return ReadThroughTheToolkit(png);
    // The bytes of a non-premultiplied 0xAARRGGBB word in this machine's order.
    image.format =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage out;
    if (image.width <= kLargestSide && image.height <= kLargestSide)
        out = QImage(static_cast<int>(image.width), static_cast<int>(image.height),
                     QImage::Format_ARGB32);
    if (out.isNull() ||
        !png_image_finish_read(&image, nullptr, out.bits(),
                               static_cast<png_int_32>(out.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return ReadThroughTheToolkit(png);
    }
    return out;
}
