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

/// A PNG image, read with libpng where that gives the toolkit's pixels (8
/// bits a sample or fewer, no gamma or colour-space chunk), else with the
/// toolkit's built-in PNG reader alone. Either way no image plugin is
/// loaded, and libpng's path does not even make the toolkit look through
/// the plugins' files. Null when unreadable.
QImage ReadPngImage(std::span<const unsigned char> png);

/// Every image that the toolkit's own reader for `format` ("png", "ico")
/// finds in the bytes, in order. The format is never guessed: guessing
/// loads every image plugin to ask each whether it knows the bytes.
std::vector<QImage> ReadImagesByFormat(std::span<const unsigned char> data, const char* format);
