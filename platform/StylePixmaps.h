#pragma once

/// Loads the pictures that the toolkit's default style draws frames with
/// into its pixmap cache, each read without the image plugins. Left to itself,
/// the style loads them by file name, and the toolkit then loads every
/// image plugin it has (SVG, JPEG, GIF and their libraries) to ask whether
/// one of them reads PNG. Call once the application object exists.
void PrimeStylePixmaps();
