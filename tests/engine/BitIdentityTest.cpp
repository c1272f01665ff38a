// The solver and the working record it leaves behind, bit for bit, on the
// worked cases and the property cases. The expected bits were recorded from
// the solver as it stood before its geometry was folded into the three
// look-angle operations; any reordering of a sum or product shows up here
// as a changed bit long before it moves a rounded count.
#include "engine/AzimuthCalibration.h"
#include "engine/LookAngle.h"
#include "support/WorkedCases.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The solver's five outputs for one case. The status is kept as a plain int because the test
// compares it against the solver's status cast to int.
struct Expected {
    int status;
    std::int32_t scaleFactor;
    std::int32_t offset;
    bool offsetOutOfRange;
    std::int32_t constant;
};

// The record is compared as raw bits, so the number of 64-bit words is taken from the size of
// LookAngleState. If a field is added, removed or resized, the static_assert below stops the
// build, so the tables cannot go stale and get compared word for word against a different layout.
constexpr std::size_t kRecordDoubles = sizeof(LookAngleState) / sizeof(double);
static_assert(kRecordDoubles == 22, "the record is 4 angles and 6 vectors");

// One test instance: the entries for the solver, the integers it must return, and the exact bits
// it must leave in the shared look-angle state.
struct BitCase {
    const char* name;
    AzimuthCalibrationInput input;
    Expected result;
    std::array<std::uint64_t, kRecordDoubles> record; ///< field by field, in declaration order
};

// The worked cases' records, their entries and results the shared ones.
struct WorkedRecord {
    // Must match a worked case's name exactly, because BitCases looks the entries and results up
    // with WorkedCaseNamed.
    const char* name;
    std::array<std::uint64_t, kRecordDoubles> record;
};

// Only the records are held here. The entries and expected results come from the shared worked
// cases and are joined to these records by name, so changing a worked case's entries also changes
// what these bits must match.
const WorkedRecord kWorkedRecords[] = {
    {"NorthernSiteSatellitesBothSides",
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x40cf553a0b67cb24ull, 0x40bfad398e8553c5ull, 0x40cd9b53046534c4ull, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"SouthernSite",
     {0x400515657a7e633cull, 0xbfe2b5be148b48ceull, 0x0000000000000000ull, 0x40038c3565b3e8b8ull,
      0x40cbc4e919c84f3bull, 0x40b38f35cfcc4604ull, 0x40d11c3203d72c04ull, 0xc0d3a1a2bd94a50aull,
      0x40d07901bafa152eull, 0x0000000000000000ull, 0xc0a690515d9118f6ull, 0x409903b9e3aa6d1eull,
      0xc0a1135762ada2a6ull, 0xbfe756b248fd83d7ull, 0x3fd9dfa6ee966bb1ull, 0xbfe1a977dd88ac5full,
      0x3fdf071ddd077fd2ull, 0x3febfce2c37660f1ull, 0x8000000000000000ull, 0xbfdee521b738f658ull,
      0x3fd12019ac680516ull, 0x3feaaf313eb172a2ull}},
    {"Satellite1OnMeridian",
     {0x0000000000000000ull, 0x3fe65718743b531cull, 0x0000000000000000ull, 0x3fd65718743b531cull,
      0x40cef56228543a08ull, 0x40c187a5930e575cull, 0x40cd291a4a4d2f9dull, 0x40d814da754be160ull,
      0x40c187a5930e575cull, 0x0000000000000000ull, 0x40a7b3125438816dull, 0x0000000000000000ull,
      0x40a3e2e0da9cc7caull, 0x3fe8836f883e9563ull, 0x0000000000000000ull, 0x3fe491b771e4e145ull,
      0x8000000000000000ull, 0x3ff0000000000000ull, 0x0000000000000000ull, 0x3fe491b771e4e145ull,
      0x0000000000000000ull, 0xbfe8836f883e9563ull}},
    {"SymmetricAboutMeridian",
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbffbecde914a27e2ull,
      0x40d038f1519ae57bull, 0xc0b1cce03ff15f85ull, 0x40ceee912d970db6ull, 0xc0b1cce1654b79acull,
      0xc0d93cd4bf534c56ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"NegativeOffset",
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xc000c152572c7e55ull,
      0x40cc88129ec08c17ull, 0xc0c9a0802afeb19full, 0x40ca44a74fce7b59ull, 0xc0c9a080abfac5e7ull,
      0xc0d6318f1454e6a3ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"OffsetOutOfRange",
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbffc345bac57b286ull,
      0x40d02b87b88a5bb6ull, 0xc0b38f35cfcc45ffull, 0x40cece992c90778aull, 0xc0b38f36f433d601ull,
      0xc0d927f70345d939ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"SameLongitudeTwice",
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbffc345bac57b286ull,
      0x40d02b87b88a5bb6ull, 0xc0b38f35cfcc45ffull, 0x40cece992c90778aull, 0xc0b38f36f433d601ull,
      0xc0d927f70345d939ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
};

// The property cases, each with its own entries.
const BitCase kPropertyCases[] = {
    {"NegatedLatitude",
     {-0x1.4p+5, -0x1.68p+6, -0x1.94p+6, -0x1.2p+6, 30000, 34000},
     {0, 1230, 31519, false, 7047},
     {0xbff921fb82c2bd7full, 0xbfe65718743b531cull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x40cf553a0b67cb24ull, 0xc0bfad398e8553c5ull, 0x40cd9b53046534c4ull, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0xc0a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0xbfe491b771e4e145ull,
      0xbfefffffffffff79ull, 0x3e873f48335cb393ull, 0x8000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0x3fe8836f883e9563ull}},
    {"EquatorPlusZero",
     {0x0p+0, -0x1.68p+6, -0x1.94p+6, -0x1.2p+6, 30000, 34000},
     {0, 1175, 31520, false, 6730},
     {0xbff921fb82c2bd7full, 0x0000000000000000ull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x0000000000000000ull, 0x40bfad398e8553c4ull, 0x40d48167fd0bca5full, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4679ae4da81f9dull, 0xc0aeefffffffff7dull,
      0x0000000000000000ull, 0xbe873f48335cb393ull, 0xbfefffffffffff79ull, 0x0000000000000000ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0x8000000000000000ull,
      0x8000000000000000ull, 0xbff0000000000000ull}},
    {"EquatorMinusZero",
     {-0x0p+0, -0x1.68p+6, -0x1.94p+6, -0x1.2p+6, 30000, 34000},
     {0, 1175, 31520, false, 6730},
     {0xbff921fb82c2bd7full, 0x8000000000000000ull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x0000000000000000ull, 0x40bfad398e8553c4ull, 0x40d48167fd0bca5full, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4679ae4da81f9dull, 0xc0aeefffffffff7dull,
      0x8000000000000000ull, 0xbe873f48335cb393ull, 0xbfefffffffffff79ull, 0x8000000000000000ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0x0000000000000000ull,
      0x0000000000000000ull, 0xbff0000000000000ull}},
    {"SwappedSatellites",
     {0x1.4p+5, -0x1.68p+6, -0x1.2p+6, -0x1.94p+6, 34000, 30000},
     {0, 1230, 31519, false, 7047},
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbffc345bac57b286ull,
      0x40d02b87b88a5bb6ull, 0xc0b38f35cfcc45ffull, 0x40cece992c90778aull, 0xc0b38f36f433d601ull,
      0xc0d927f70345d939ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"SwappedCounts",
     {0x1.4p+5, -0x1.68p+6, -0x1.94p+6, -0x1.2p+6, 34000, 30000},
     {0, 1230, 32481, false, 7047},
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x40cf553a0b67cb24ull, 0x40bfad398e8553c5ull, 0x40cd9b53046534c4ull, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"EqualCounts",
     {0x1.4p+5, -0x1.68p+6, -0x1.94p+6, -0x1.2p+6, 32000, 32000},
     {0, 0, 32000, false, 0},
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x40cf553a0b67cb24ull, 0x40bfad398e8553c5ull, 0x40cd9b53046534c4ull, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"VeryCloseSatellites",
     {0x1.4p+5, -0x1.68p+6, -0x1.94p+6, -0x1.94000d1b71759p+6, 30000, 34000},
     {0, 714050495, 0, true, -203759776},
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbffc345c9698c2acull,
      0x40d02b878a85a49cull, 0xc0b38f3b9107624bull, 0x40cece98bee10d4aull, 0xc0b38f3cb56eef0dull,
      0xc0d927f6bbae4b62ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"BehindTheEarth",
     {0x1.4p+5, -0x1.68p+6, 0x1.68p+6, -0x1.2p+6, 30000, 34000},
     {0, 1983, 30000, false, 11360},
     {0xbff921fb82c2bd7full, 0x3fe65718743b531cull, 0x0000000000000000ull, 0xbff41b2f9bcefe00ull,
      0x40cf553a0b67cb24ull, 0x40bfad398e8553c5ull, 0x40cd9b53046534c4ull, 0x40bfad387338fa39ull,
      0xc0d85f68140eefd9ull, 0x0000000000000000ull, 0xbf4137933191b6ceull, 0xc0a7b3125438810aull,
      0x40a3e2e0da9cc7caull, 0xbe81cef23c94a654ull, 0xbfe8836f883e94fcull, 0x3fe491b771e4e145ull,
      0x3fefffffffffff79ull, 0xbe873f48335cb393ull, 0x0000000000000000ull, 0xbe7de2d247ca9f05ull,
      0xbfe491b771e4e0eeull, 0xbfe8836f883e9563ull}},
    {"PastThePoleAndDateLine",
     {0x1.6beeeeeeeeeefp+6, 0x1.69f7777777777p+7, -0x1.69f7777777777p+7, 0x1.8888888888888p-2, 40,
      65000},
     {0, 256294, 0, true, 1468458},
     {0x400945218dedaa31ull, 0x3ff96847991896e4ull, 0x0000000000000000ull, 0x3f7b676c80ec9c8full,
      0xc0d99f2c9378ecb5ull, 0x40712cf4720c2ac0ull, 0xc0ab6b5531dfc313ull, 0x40d9a05a6961b9f3ull,
      0x4065f234c6132c5cull, 0x0000000000000000ull, 0x4050fcd47c0bf0dbull, 0x3ff2a94b55b0cea5ull,
      0x40aeeed5666f19faull, 0x3f91922f0bf17540ull, 0x3f334d5ceb82a521ull, 0x3feffecb252b07bcull,
      0x3f9192e449987bc0ull, 0xbfeffecb23927da5ull, 0x0000000000000000ull, 0xbfeffd9654628f24ull,
      0xbf91923aab958eafull, 0x3f9192d8aa6492a4ull}},
};

// Builds the parameter list once, when the suite is instantiated: first the worked records joined
// to their shared cases, then the property cases, which carry everything themselves.
std::vector<BitCase> BitCases()
{
    std::vector<BitCase> cases;
    for (const WorkedRecord& w : kWorkedRecords) {
        const WorkedCase& c = WorkedCaseNamed(w.name);
        // Status is 1 for a case marked too close and 0 otherwise. The offset-out-of-range cases
        // still expect 0, because that outcome shows in its own flag rather than in the status.
        cases.push_back({w.name,
                         {c.siteLat, c.siteLon, c.sat1Lon, c.sat2Lon, c.count1, c.count2},
                         {c.tooClose ? 1 : 0, c.scale, c.offset, c.offsetOutOfRange, c.constant},
                         w.record});
    }
    // In the property cases, the entries are hex-float literals so that each input has an exact
    // bit pattern. EquatorPlusZero and EquatorMinusZero differ only in the sign of the zero
    // latitude, and their records differ only in words holding a signed zero. EqualCounts expects
    // a scale of 0 and a constant of 0, with the common count as the offset. VeryCloseSatellites
    // expects a huge scale and the out-of-range flag, with status still 0.
    cases.insert(cases.end(), std::begin(kPropertyCases), std::end(kPropertyCases));
    return cases;
}

// Value-parameterized fixture: each BitCase becomes its own test, so one case's failure does not
// hide another's.
class BitIdentityTest : public ::testing::TestWithParam<BitCase> {};

TEST_P(BitIdentityTest, ResultsAndWorkingRecordAreUnchanged)
{
    const BitCase& c = GetParam();
    // The solver writes its working record into this global as a side effect. Resetting it to all
    // zero first means any word this solve leaves unwritten reads as zero, not as a value left by
    // an earlier case, so the result does not depend on the order the tests run in.
    g_lookAngleState = LookAngleState{};
    const AzimuthCalibrationResult r = SolveAzimuthCalibration(c.input);
    // The integer results are checked exactly. A changed bit in the record can show up below while
    // these still pass, because rounding absorbs it.
    EXPECT_EQ(static_cast<int>(r.nStatus), c.result.status);
    EXPECT_EQ(r.nScaleFactor, c.result.scaleFactor);
    EXPECT_EQ(r.nOffset, c.result.offset);
    EXPECT_EQ(r.bOffsetOutOfRange, c.result.offsetOutOfRange);
    EXPECT_EQ(r.nConstant, c.result.constant);

    // Copying the state into integers and comparing those, rather than comparing doubles, catches
    // differences that double equality would hide. For example, +0.0 and -0.0 compare equal as
    // doubles, yet the two equator cases expect different bits for them.
    std::array<std::uint64_t, kRecordDoubles> bits{};
    // Copies the whole struct. This relies on the word count fixed by the static_assert above.
    std::memcpy(bits.data(), &g_lookAngleState, sizeof(LookAngleState));
    // Each word is checked separately, and its index in declaration order is reported, so a
    // failure points at the field that moved rather than just at the record.
    for (std::size_t i = 0; i < kRecordDoubles; ++i)
        EXPECT_EQ(bits[i], c.record[i]) << "record double #" << i;
}

// Each instance is named after its case, so every name must be unique and made only of letters,
// digits and underscores, which all the names here are.
INSTANTIATE_TEST_SUITE_P(Solver, BitIdentityTest, ::testing::ValuesIn(BitCases()),
                         [](const ::testing::TestParamInfo<BitCase>& row) {
                             // Copied into a std::string because the generator must return one;
                             // the name itself points at a string literal that lives for the whole
                             // run.
                             return std::string(row.param.name);
                         });

} // namespace
