#pragma once
// The pointing report as JSON text, for the web form's Pointing window:
// every figure with its value and its shown texts, every verdict with its
// sentence and the sky plot's figures, so that the page words and rounds
// nothing itself.

#include "ui/model/PointingReport.h"

#include <string>

/// {"satellites": [...], "third": {...} | null, "magnetic": {...},
///  "pair": {...} | null, "check": {...} | null, "skyPlot": {...} | null,
///  "sun": {...} | null}. The sky plot's Sun: "sunPath", pieces of
///  [across, elevation] points, "sunNow", a point or null, "sunLabel".
/// Texts are UTF-8 as the report holds them (the degree sign included); a
/// figure that is not given has "value": null.
std::string PointingReportJson(const PointingReport& report);
