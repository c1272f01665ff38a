#pragma once
// The pointing report as JSON text, for the web form's Pointing window:
// every figure with its value and its shown texts, every verdict with its
// sentence and the sky plot's figures, so that the page words and rounds
// nothing itself.

#include "ui/model/PointingReport.h"
#include "ui/model/SkyPlotLayout.h"

#include <string>

/// {"satellites": [...], "third": {...} | null, "magnetic": {...},
///  "pair": {...} | null, "check": {...} | null, "skyPlot": {...} | null,
///  "sun": {...} | null}. The sky plot's Sun: "sunPath", pieces of
///  [across, elevation] points, "sunNow", a point or null, "sunLabel".
/// Texts are UTF-8 as the report holds them (the degree sign included); a
/// figure that is not given has "value": null.
std::string PointingReportJson(const PointingReport& report);

/// The sky plot laid out in its box: {"width", "height", "items": [...]},
/// each item {"kind": "rect" | "line" | "polyline" | "disc" | "text",
/// "role": "frame", "arc", "satelliteLabel", ... (SkyRole's names, first
/// letter small)} with "box": [x, y, w, h] for a rect and a text, and
/// "text"; "points": [[x, y], ...] for a line and a polyline; "centre":
/// [x, y] and "radius" for a disc. Pixels to a hundredth.
std::string SkyPlotLayoutJson(const SkyPlotLayout& layout);
