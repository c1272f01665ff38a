#pragma once

#include <QImage>

#include <optional>
#include <span>
#include <vector>

/// Every image of an .ico file, as the toolkit's ICO plugin gives them, read
/// without any image plugin: uncompressed bitmaps of 1, 4, 8, 24 or 32 bits
/// a pixel with their transparency masks, and PNG images. Nothing when the
/// file holds anything else or is damaged; the caller then leaves the file
/// to the toolkit's own ICO reader.
std::optional<std::vector<QImage>> ReadIconFileImages(std::span<const unsigned char> file);

/// A PNG image read with the toolkit's built-in PNG reader alone: left to
/// guess the format, the toolkit would load every image plugin it has to
/// ask each whether it knows the bytes. Null when unreadable.
QImage ReadPngImage(std::span<const unsigned char> png);
