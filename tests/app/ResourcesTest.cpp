// The program's resources as other tools and the windows read them.
#include "platform/Resources.h"
#include "app/AppResources.h"
#include "app/Version.h"
#include "ui/model/ResourceIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern const unsigned char kAppIconFile[];
extern const std::size_t kAppIconFileSize;

namespace {

// Combines two bytes little-endian, so the bytes {0x34, 0x12} give 0x1234; p must point at two
// readable bytes.
unsigned Read16(const unsigned char* p)
{
    return static_cast<unsigned>(p[0] | (p[1] << 8));
}

// Joins two little-endian halves, the low one first, and needs four readable bytes at p.
unsigned Read32(const unsigned char* p)
{
    return Read16(p) | (Read16(p + 2) << 16);
}

TEST(Resources, IconHoldsA32And16PixelSixteenColourImage)
{
    // The 6-byte file header and both 16-byte directory entries must be present before any entry
    // is read; ASSERT ends the test here so the later reads stay inside the data.
    ASSERT_GE(kAppIconFileSize, 6u + 2 * 16u);
    const unsigned char* file = kAppIconFile;
    EXPECT_EQ(Read16(file + 2), 1u); // an icon
    ASSERT_EQ(Read16(file + 4), 2u); // two images
    struct Image {
        unsigned size, bytes;
    };
    // Each byte count is a 40-byte header, a 16-entry palette of 64 bytes, the 4-bit pixels and a
    // 1-bit mask with rows padded to 4 bytes: 40+64+512+128 = 744 for 32 pixels and 40+64+128+64 =
    // 296 for 16.
    const Image expected[] = {{32, 744}, {16, 296}};
    for (int i = 0; i < 2; ++i) {
        // Entries follow the 6-byte header at a 16-byte stride, so the second one starts at byte
        // 22.
        const unsigned char* entry = file + 6 + 16 * i;
        EXPECT_EQ(entry[0], expected[i].size);
        EXPECT_EQ(entry[1], expected[i].size);
        EXPECT_EQ(entry[2], 16u);         // colours
        EXPECT_EQ(Read16(entry + 6), 4u); // bits per pixel
        EXPECT_EQ(Read32(entry + 8), expected[i].bytes);
        const unsigned offset = Read32(entry + 12);
        // The image must lie wholly inside the file before its header is read through the offset.
        ASSERT_LE(offset + expected[i].bytes, kAppIconFileSize);
        const unsigned char* header = file + offset;
        EXPECT_EQ(Read32(header), 40u);                      // a bitmap header
        // The header's height counts the colour image and the mask stacked together, so 32 pixels
        // give 64.
        EXPECT_EQ(Read32(header + 8), 2 * expected[i].size); // colour and mask
        EXPECT_EQ(Read16(header + 14), 4u);
    }
    EXPECT_NE(LoadIconResource(IDI_APP), nullptr);
}

TEST(Resources, VersionRecordCarriesTheProjectVersion)
{
    // The version changes at every release: what holds is its form, four
    // whole numbers that each fit the record's 16 bits, and that every
    // place shows the same one.
    const std::string text = OSTRAVEN_VERSION_TEXT;
    // Four whole numbers, each without a leading zero and within 16 bits,
    // split by full stops.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    ASSERT_EQ(parts.size(), 4u) << text;
    unsigned version[4] = {};
    std::string commas;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& part = parts[i];
        // At most five digits keeps stoul in range; a value such as 99999 passes this check and is
        // caught by the 16-bit limit after it, and "0" passes while "07" fails.
        ASSERT_TRUE(!part.empty() && part.size() <= 5 &&
                    part.find_first_not_of("0123456789") == std::string::npos &&
                    (part == "0" || part[0] != '0'))
            << text;
        version[i] = static_cast<unsigned>(std::stoul(part));
        EXPECT_LE(version[i], 0xFFFFu) << text;
        // Builds the "1, 2, 3, 4" form that the FileVersion and ProductVersion strings must match.
        commas += (i ? ", " : "") + part;
    }
    const VersionRecord& v = AppVersionRecord();
    EXPECT_EQ(std::memcmp(v.fileVersion, version, sizeof version), 0);
    EXPECT_EQ(std::memcmp(v.productVersion, version, sizeof version), 0);
    EXPECT_EQ(v.flagMask, 0x3Fu);
    EXPECT_EQ(v.flags, 0u);
    EXPECT_EQ(v.fileOS, 0x40004u);
    EXPECT_EQ(v.fileType, 1u);
    EXPECT_EQ(v.fileSubtype, 0u);
    EXPECT_EQ(v.fileDate, 0u);
    // The table name joins language 0409 with code page 1200, which is 04b0 in hex.
    EXPECT_EQ(v.stringTable, "040904b0");
    EXPECT_EQ(v.language, 0x0409u);
    EXPECT_EQ(v.codePage, 1200u);

    std::string previous;
    std::string keys;
    for (std::size_t i = 0; i < v.stringCount; ++i) {
        const std::string key(v.strings[i].key);
        // The strict comparison also rejects a duplicate key; previous starts empty, so any
        // non-empty first key passes.
        EXPECT_LT(previous, key) << "keys are in alphabetical order";
        previous = key;
        keys += key + " ";
    }
    EXPECT_EQ(keys, "Comments CompanyName FileDescription FileVersion InternalName LegalCopyright "
                    "LegalTrademarks "
                    "OriginalFilename PrivateBuild ProductName ProductVersion SpecialBuild ");
    // An absent key yields "<missing>", so the expectations below fail with a readable value
    // instead of an empty one.
    const auto value = [&](std::string_view key) {
        for (std::size_t i = 0; i < v.stringCount; ++i) {
            if (v.strings[i].key == key)
                return std::string(v.strings[i].value);
        }
        return std::string("<missing>");
    };
    EXPECT_EQ(value("FileVersion"), commas);
    EXPECT_EQ(value("ProductVersion"), commas);
    EXPECT_EQ(value("FileDescription"), "Ostraven Applet");
    EXPECT_EQ(value("InternalName"), "Ostraven");
    EXPECT_NE(value("Comments").find("longitudes,  azimuth counts"), std::string::npos);
}

TEST(Resources, StringsAndTemplatesAreRegisteredByNumber)
{
    EXPECT_EQ(LoadStringResource(IDS_ABOUT_MENU), "&About Ostraven...");
    EXPECT_EQ(LoadStringResource(61712), "Please enter an integer.");
    EXPECT_EQ(LoadStringResource(61716), "Please enter no more than %1 characters.");
    for (unsigned id : {IDD_ABOUT, IDD_CAL_FORM, IDD_SOLUTION})
        EXPECT_NE(FindDialogTemplate(id), nullptr) << id;
    // The item counts fix how many controls each dialog template holds.
    EXPECT_EQ(FindDialogTemplate(IDD_CAL_FORM)->items.size(), 29u);
    EXPECT_EQ(FindDialogTemplate(IDD_SOLUTION)->items.size(), 8u);
    EXPECT_EQ(FindDialogTemplate(IDD_ABOUT)->items.size(), 5u);
}

} // namespace
