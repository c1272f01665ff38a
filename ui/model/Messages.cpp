/*
 * Fills message templates by numbered placeholders in one left-to-right pass, and gives the web
 * page its catalogue of named sentences.
 */
#include "ui/model/Messages.h"

std::string FillMessage(std::string_view messageTemplate, std::string_view first,
                        std::string_view second)
{
    std::string filled;
    // Reserved for one use of each argument; more uses grow the string as needed.
    filled.reserve(messageTemplate.size() + first.size() + second.size());
    // One pass: an appended argument is never scanned, so a "%1" inside it stays as written.
    for (std::size_t i = 0; i < messageTemplate.size(); ++i) {
        if (messageTemplate[i] == '%' && i + 1 < messageTemplate.size() &&
            (messageTemplate[i + 1] == '1' || messageTemplate[i + 1] == '2')) {
            // "%1 counts" with "+3" gives "+3 counts"; an omitted second argument makes each "%2"
            // vanish.
            filled.append(messageTemplate[i + 1] == '1' ? first : second);
            ++i;
        } else {
            // A "%" followed by any other character, or ending the template, is copied as it
            // stands.
            filled.push_back(messageTemplate[i]);
        }
    }
    return filled;
}

std::string FillMessageList(std::string_view messageTemplate,
                            std::initializer_list<std::string_view> arguments)
{
    std::string filled;
    // Capacity guess only; the string grows beyond it as needed.
    filled.reserve(messageTemplate.size() + 16 * arguments.size());
    for (std::size_t i = 0; i < messageTemplate.size(); ++i) {
        // At the template's end next is '\0', which fails the digit test.
        const char next = i + 1 < messageTemplate.size() ? messageTemplate[i + 1] : '\0';
        // For a character below '0' this wraps to a large size_t, but the digit test before it
        // keeps that value from being used.
        const auto number = static_cast<std::size_t>(next - '0');
        // Only one digit is read: "%12" becomes argument 1 followed by "2", and "%3" with two
        // arguments is copied unchanged.
        if (messageTemplate[i] == '%' && next >= '1' && next <= '9' && number <= arguments.size()) {
            filled.append(arguments.begin()[number - 1]);
            ++i;
        } else {
            filled.push_back(messageTemplate[i]);
        }
    }
    return filled;
}

namespace {

// The names are the page's own: web/site/*.js looks each up by it, and the
// page's tests prove that every one it asks for is here.
constexpr NamedMessage kPageMessages[] = {
    {"satellitesTooClose", kMsgSatellitesTooClose},
    {"negativeValues", kMsgNegativeValues},
    {"useLocation", kMsgPageUseLocation},
    {"findingLocation", kMsgPageFindingLocation},
    {"askingLocation", kMsgPageAskingLocation},
    {"locationUnsupported", kMsgPageLocationUnsupported},
    {"locationDenied", kMsgPageLocationDenied},
    {"locationTimedOut", kMsgPageLocationTimedOut},
    {"locationUnavailable", kMsgPageLocationUnavailable},
    {"locationNoAccuracy", kMsgPageLocationNoAccuracy},
    {"locationAccuracy", kMsgPageLocationAccuracy},
    {"noHeight", kMsgPageNoHeight},
    {"heightAccuracy", kMsgPageHeightAccuracy},
    {"heightNoAccuracy", kMsgPageHeightNoAccuracy},
    {"useCompass", kMsgPageUseCompass},
    {"compassHeading", kMsgPageCompassHeading},
    {"compassSatellite", kMsgPageCompassSatellite},
    {"compassSatelliteTurn", kMsgPageCompassSatelliteTurn},
    {"compassTurnSlot", kMsgPageCompassTurnSlot},
    {"turnRight", kMsgPageTurnRight},
    {"turnLeft", kMsgPageTurnLeft},
    {"onIt", kMsgPageOnIt},
    {"steelWarning", kMsgPageSteelWarning},
    {"offlineReady", kMsgPageOfflineReady},
    {"offlineSaving", kMsgPageOfflineSaving},
    {"newVersion", kMsgPageNewVersion},
    {"reload", kMsgPageReload},
    {"offlineNotReady", kMsgPageOfflineNotReady},
    {"offlineNoWorker", kMsgPageOfflineNoWorker},
    {"offlineNotHttps", kMsgPageOfflineNotHttps},
    {"offlineNoAnswer", kMsgPageOfflineNoAnswer},
    {"offlineNotKept", kMsgPageOfflineNotKept},
    {"offlineRefused", kMsgPageOfflineRefused},
    {"startFailed", kMsgPageStartFailed},
    {"pointingNotLoaded", kMsgPagePointingNotLoaded},
    {"windowMenu", kMsgPageWindowMenu},
    {"help", kMsgPageHelp},
    {"close", kMsgPageClose},
    {"ok", kMsgPageOk},
};

} // namespace

std::span<const NamedMessage> PageMessages()
{
    // The span views a static array, so it stays valid for the program's life.
    return kPageMessages;
}
