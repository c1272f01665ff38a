#include "platform/Resources.h"

#include "platform/IconFile.h"
#include "platform/ResourceIds.h"
#include "platform/StandardTexts.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>
#include <optional>

namespace {

struct Registry {
    std::map<UINT, const DialogTemplate*> templates;
    std::map<UINT, const char*> strings;
    std::map<UINT, std::span<const unsigned char>> iconFiles;
    std::map<UINT, std::unique_ptr<QIcon>> icons;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The layer's own texts, found when the program registers none of its own.
const std::map<UINT, const char*>& StandardStrings()
{
    static const std::map<UINT, const char*> strings{
        {AFX_IDP_COMMAND_FAILURE, "An unsupported operation was attempted."},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "Out of memory."},
        {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
        {AFX_IDP_INTERNAL_FAILURE, "Internal application error."},
        {AFX_IDP_PARSE_INT, kTextParseInt},
        {AFX_IDP_PARSE_REAL, kTextParseReal},
        {AFX_IDP_PARSE_INT_RANGE, kTextParseIntRange},
        {AFX_IDP_PARSE_REAL_RANGE, kTextParseRealRange},
        {AFX_IDP_PARSE_STRING_SIZE, kTextParseStringSize},
    };
    return strings;
}

} // namespace

void RegisterDialogTemplate(UINT id, const DialogTemplate* dialogTemplate)
{
    TheRegistry().templates[id] = dialogTemplate;
}

std::vector<UINT> RegisteredDialogTemplates()
{
    std::vector<UINT> ids;
    for (const auto& [id, dialogTemplate] : TheRegistry().templates)
        ids.push_back(id);
    return ids;
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    const auto& templates = TheRegistry().templates;
    const auto it = templates.find(id);
    return it == templates.end() ? nullptr : it->second;
}

void RegisterStringResource(UINT id, const char* text)
{
    TheRegistry().strings[id] = text;
}

std::string LoadStringResource(UINT id)
{
    const auto& strings = TheRegistry().strings;
    if (const auto it = strings.find(id); it != strings.end())
        return it->second == nullptr ? std::string() : std::string(it->second);
    const auto& standard = StandardStrings();
    const auto it = standard.find(id);
    return it == standard.end() ? std::string() : std::string(it->second);
}

void RegisterIconResource(UINT id, std::span<const unsigned char> icoFile)
{
    auto& registry = TheRegistry();
    registry.iconFiles[id] = icoFile;
    registry.icons.erase(id);
}

HICON LoadIconResource(UINT id)
{
    auto& registry = TheRegistry();
    if (const auto it = registry.icons.find(id); it != registry.icons.end())
        return it->second.get();
    const auto file = registry.iconFiles.find(id);
    if (file == registry.iconFiles.end())
        return nullptr;

    // Every image of the file, so that the icon offers each of its sizes and
    // Qt picks the right one for the title bar and the task bar. Read here
    // where the file allows: the toolkit's ICO plugin costs a library load
    // and a colour conversion at start-up. The toolkit's ICO reader takes
    // any file that ours does not.
    std::optional<std::vector<QImage>> images = ReadIconFileImages(file->second);
    if (!images)
        images = ReadImagesByFormat(file->second, "ico");
    auto icon = std::make_unique<QIcon>();
    for (const QImage& image : *images)
        icon->addPixmap(QPixmap::fromImage(image));
    if (icon->isNull())
        return nullptr;
    return (registry.icons[id] = std::move(icon)).get();
}
