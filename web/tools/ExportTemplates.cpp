// Writes the program's window templates with their system menus, and the
// strings and system commands the web form needs, as JSON, from the same
// resources and menus the desktop program builds, so that the page lays
// out its windows from the very data the desktop uses.
//
//     ostraven-export-templates OUTPUT.json PROGRAM
//
// PROGRAM is the desktop program's file name: its message boxes are
// captioned with the title formed from it, and so are the page's.
#include "app/AppResources.h"
#include "platform/Menu.h"
#include "platform/ResourceIds.h"
#include "platform/Resources.h"
#include "platform/Win.h"
#include "ui/model/ResourceIds.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

namespace {

using nlohmann::json;

// F1 asks for topic 0x20000 plus the template number of the window in use.
constexpr unsigned kHelpTopicBase = 0x20000;

// Window style names the page may see; Flags reports a name whenever its value shares any set bit
// with the window's style.
constexpr std::pair<const char*, std::uint32_t> kWindowStyles[] = {
    {"WS_POPUP", WS_POPUP},           {"WS_CAPTION", WS_CAPTION},
    {"WS_SYSMENU", WS_SYSMENU},       {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"WS_VISIBLE", WS_VISIBLE},
};

// Extended styles are named from their own table because they live in a separate style word from
// the ones above.
constexpr std::pair<const char*, std::uint32_t> kExtendedStyles[] = {
    {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
};

// Control style names, tested only against each item's style, never the window's.
constexpr std::pair<const char*, std::uint32_t> kControlStyles[] = {
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_BORDER", WS_BORDER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_NUMBER", ES_NUMBER},
    {"ES_READONLY", ES_READONLY},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_CENTERIMAGE", SS_CENTERIMAGE},
    {"SS_SUNKEN", SS_SUNKEN},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"SS_ICON", SS_ICON},
};

/// The numbers the page addresses by name.
constexpr std::pair<const char*, int> kNumbers[] = {
    {"IDD_ABOUT", static_cast<int>(IDD_ABOUT)},
    {"IDS_ABOUT_MENU", static_cast<int>(IDS_ABOUT_MENU)},
    {"IDD_CAL_FORM", static_cast<int>(IDD_CAL_FORM)},
    {"IDI_APP", static_cast<int>(IDI_APP)},
    {"IDD_SOLUTION", static_cast<int>(IDD_SOLUTION)},
    {"IDM_ABOUT", static_cast<int>(IDM_ABOUT)},
    {"IDOK", IDOK},
    {"IDCANCEL", IDCANCEL},
    {"IDC_CALCULATE", IDC_CALCULATE},
    {"IDC_SITE_NORTH", IDC_SITE_NORTH},
    {"IDC_SITE_LAT_DEG", IDC_SITE_LAT_DEG},
    {"IDC_SITE_LAT_MIN", IDC_SITE_LAT_MIN},
    {"IDC_SITE_EAST", IDC_SITE_EAST},
    {"IDC_SITE_WEST", IDC_SITE_WEST},
    {"IDC_SITE_LON_DEG", IDC_SITE_LON_DEG},
    {"IDC_SITE_LON_MIN", IDC_SITE_LON_MIN},
    {"IDC_SAT1_LON_DEG", IDC_SAT1_LON_DEG},
    {"IDC_AZ_SCALE_FACTOR", IDC_AZ_SCALE_FACTOR},
    {"IDC_AZ_OFFSET", IDC_AZ_OFFSET},
    {"IDC_AZ_CONSTANT", IDC_AZ_CONSTANT},
    {"AFX_IDP_FAILED_TO_LAUNCH_HELP", static_cast<int>(AFX_IDP_FAILED_TO_LAUNCH_HELP)},
    {"IDD_POINTING", static_cast<int>(IDD_POINTING)},
    {"IDS_POINTING_MENU", static_cast<int>(IDS_POINTING_MENU)},
    {"IDM_POINTING", static_cast<int>(IDM_POINTING)},
    {"IDC_PT_CALCULATE", IDC_PT_CALCULATE},
    {"IDD_FIT", static_cast<int>(IDD_FIT)},
    {"IDS_FIT_MENU", static_cast<int>(IDS_FIT_MENU)},
    {"IDM_FIT", static_cast<int>(IDM_FIT)},
    {"IDC_FIT_CALCULATE", IDC_FIT_CALCULATE},
    {"IDC_FIT_HELP", IDC_FIT_HELP},
};

/// The system commands the page offers or answers, by name: their numbers
/// and texts are the desktop's own.
constexpr std::pair<const char*, UINT> kSystemCommands[] = {
    {"SC_RESTORE", SC_RESTORE},
    {"SC_MOVE", SC_MOVE},
    {"SC_MINIMIZE", SC_MINIMIZE},
    {"SC_CLOSE", SC_CLOSE},
};

/// The strings the page shows, by number.
constexpr unsigned kStrings[] = {IDS_ABOUT_MENU, IDS_POINTING_MENU, IDS_FIT_MENU,
                                 AFX_IDP_FAILED_TO_LAUNCH_HELP};

// Turns a style word into the array of names from the given table whose values meet it, in table
// order; set bits with no entry are left out, so a style of zero gives [].
template <std::size_t N>
json Flags(std::uint32_t style, const std::pair<const char*, std::uint32_t> (&names)[N])
{
    json flags = json::array();
    for (const auto& [name, bit] : names) {
        if (style & bit)
            flags.push_back(name);
    }
    return flags;
}

// Maps each control kind to the word the page switches on.
const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
        return "edit";
    case ControlKind::RadioButton:
        return "radio";
    case ControlKind::PushButton:
        return "button";
    case ControlKind::Static:
        return "static";
    case ControlKind::GroupBox:
        return "groupbox";
    case ControlKind::Icon:
        return "icon";
    }
    // Reached only by a value outside the six listed kinds, which then goes out as a static.
    return "static";
}

// A null pointer becomes JSON null rather than "", so the page can tell a missing text from an
// empty one.
json Text(const char* text)
{
    return text ? json(text) : json(nullptr);
}

/// The window's system menu as the desktop builds it, before the program
/// appends its own entries; null for a window without one.
json SystemMenu(std::uint32_t style)
{
    if (!(style & WS_SYSMENU))
        return nullptr;
    // The menu comes from the same builder the desktop calls for this style, so the entries and
    // their texts match the desktop's.
    const CMenu menu = StandardSystemMenu(style);
    json entries = json::array();
    for (const CMenu::Entry& entry : menu.Entries()) {
        // A separator carries no id or text, so it is written as {"separator": true} alone.
        if (entry.flags & MF_SEPARATOR)
            entries.push_back({{"separator", true}});
        else
            entries.push_back({{"id", entry.id}, {"text", entry.text}});
    }
    return entries;
}

// Sizes and positions go out exactly as the template holds them, with no unit conversion, leaving
// the page to scale them the way the desktop does.
json Window(const DialogTemplate& t)
{
    json items = json::array();
    for (const DialogItemTemplate& item : t.items) {
        json entry = {
            {"id", item.id},
            {"kind", KindName(item.kind)},
            {"text", Text(item.text)},
            {"x", item.x},
            {"y", item.y},
            {"cx", item.cx},
            {"cy", item.cy},
            {"style", Flags(item.style, kControlStyles)},
            {"accessibleName", Text(item.accessibleName)},
            {"accessibleDescription", Text(item.accessibleDescription)},
        };
        // Only icons carry "resourceId"; other kinds have no such key at all.
        if (item.kind == ControlKind::Icon)
            entry["resourceId"] = item.resourceId;
        items.push_back(std::move(entry));
    }
    // The system menu is derived from the window's style, so a template without WS_SYSMENU gets
    // "systemMenu": null.
    return {
        {"caption", Text(t.caption)},
        {"x", t.x},
        {"y", t.y},
        {"cx", t.cx},
        {"cy", t.cy},
        {"style", Flags(t.style, kWindowStyles)},
        {"exStyle", Flags(t.exStyle, kExtendedStyles)},
        {"font", {{"name", Text(t.fontName)}, {"pointSize", t.pointSize}}},
        {"accessibleDescription", Text(t.accessibleDescription)},
        {"systemMenu", SystemMenu(t.style)},
        {"items", std::move(items)},
    };
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly two arguments: the output path and the program's file name.
    if (argc != 3) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "ostraven-export-templates")
                  << " OUTPUT.json PROGRAM\n";
        // Exit code 2 marks a usage error, while 1 below marks a missing template or a failed
        // write.
        return 2;
    }
    // Must run before any lookup below, since the templates and strings are found among the
    // registered resources.
    RegisterAppResources();

    json windows = json::object();
    // A missing template stops the export rather than writing a file the page would lack a window
    // in.
    for (const unsigned id : {IDD_CAL_FORM, IDD_SOLUTION, IDD_ABOUT, IDD_POINTING, IDD_FIT}) {
        const DialogTemplate* t = FindDialogTemplate(id);
        if (t == nullptr) {
            std::cerr << "template " << id << " is not registered\n";
            return 1;
        }
        // JSON object keys must be strings, so each window is keyed by its number in decimal, e.g.
        // the template number 5 becomes "5".
        windows[std::to_string(id)] = Window(*t);
    }
    json strings = json::object();
    // Strings are keyed by number in the same way, holding the text the desktop would load for
    // that id.
    for (const unsigned id : kStrings)
        strings[std::to_string(id)] = LoadStringResource(id);
    json numbers = json::object();
    // Names map to numbers here, the reverse of "windows" and "strings", so the page can write
    // IDOK and look up its value.
    for (const auto& [name, value] : kNumbers)
        numbers[name] = value;
    json systemCommands = json::object();
    // Each command carries both its number and the desktop's text for it.
    for (const auto& [name, id] : kSystemCommands)
        systemCommands[name] = {{"id", id}, {"text", SystemCommandText(id)}};

    json out = json::object();
    out["windows"] = std::move(windows);
    out["strings"] = std::move(strings);
    out["numbers"] = std::move(numbers);
    out["systemCommands"] = std::move(systemCommands);
    // The base goes out as a plain number, so the page adds the template number itself when F1 is
    // pressed.
    out["helpTopicBase"] = kHelpTopicBase;
    // Built from the second argument, so the page's message-box caption follows whatever program
    // name the export was given.
    out["programTitle"] = ProgramTitleFromPath(argv[2]);
    // Binary mode keeps the trailing newline unchanged, and trunc drops any longer earlier
    // content.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    // dump() with no indent writes the whole document on a single line.
    file << out.dump() << '\n';
    // Closing first flushes the stream, so a write failure during the flush is caught by the check
    // below.
    file.close();
    if (!file) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
