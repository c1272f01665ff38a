// The desktop form and its windowless twin (ui/FormEntries, which the web
// form runs) on thousands of random box texts, good and hostile: the same
// refused box and message, the same Solution texts, and after too close the
// same texts and buttons written back and the same focus.
#include "app/AzimuthCalApp.h"
#include "support/FormBoxes.h"
#include "support/ModalHelpers.h"
#include "ui/AzimuthCalDlg.h"
#include "ui/FormEntries.h"
#include "ui/Messages.h"
#include "ui/ResourceIds.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

/// What one press of Calculate showed, in the twin's terms.
struct Seen {
    FormCalculation::Kind kind = FormCalculation::Refused;
    std::string message;   ///< the message box's text, when one opened
    int focusId = 0;       ///< the box with the focus after the message
    bool selected = false; ///< that box's whole text selected
    SolutionTexts solution;
    FormEntries written; ///< every box and pair after the press
};

// Random texts for the three kinds of box. Most are good, so that most
// presses reach the solver; the rest are what an operator or a paste can
// leave in a box.
class TextMaker {
  public:
    explicit TextMaker(std::uint32_t seed) : m_rng(seed) {}

    std::u16string Degrees(int maximum)
    {
        if (Chance(16))
            return Hostile();
        const int whole = Below(maximum + 1);
        std::u16string text = Ascii(std::to_string(whole));
        switch (Below(8)) {
        case 0:
            text += u"." + Ascii(std::to_string(Below(100000)));
            break;
        case 1:
            text = u"0" + text;
            break;
        case 2:
            text += u"e0";
            break;
        case 3:
            text = Ascii(std::to_string(whole / 10)) + u"." + Ascii(std::to_string(whole % 10)) +
                   (Chance(2) ? u"d1" : u"E+1");
            break;
        case 4:
            text = u" " + text + u"\t";
            break;
        case 5:
            text += u".";
            break;
        default:
            break;
        }
        return text;
    }

    std::u16string Minutes() { return Chance(16) ? Hostile() : Ascii(std::to_string(Below(60))); }

    std::u16string Count()
    {
        return Chance(16) ? Hostile() : Ascii(std::to_string(40 + Below(65000 - 40 + 1)));
    }

    int Choice() { return Chance(200) ? -1 : Below(2); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }

  private:
    static std::u16string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

    int Below(int n) { return static_cast<int>(m_rng() % static_cast<std::uint32_t>(n)); }

    std::u16string Hostile()
    {
        static const char16_t* const kTexts[] = {
            u"",
            u" ",
            u"\t \t",
            u"+0",
            u"-0",
            u"-0.0",
            u".0",
            u"0.",
            u"00",
            u"+",
            u"-",
            u".",
            u"1e",
            u"1e+",
            u"1d-",
            u"12,5",
            u"0x10",
            u"inf",
            u"nan",
            u"1e999",
            u"-1e999",
            u"1e-400",
            u"2147483648",
            u"-2147483649",
            u"99999999999999999999",
            u"60",
            u"-5",
            u"181",
            u"90.0000000001",
            u"65001",
            u"39",
            u"4.55e1",
            u"45 5",
            u"45a",
            u"\u00e9",
            u"4\u00b05",
            u"\u4e2d",
            u"\U0001F600",
            u"40                             x",
            u"40                              junk",
            u"0000000000000000000000000000000045",
            u"1.5e+0000000000000000000000000001",
            u"\x7f",
            u"\n40",
        };
        std::u16string text = kTexts[Below(static_cast<int>(std::size(kTexts)))];
        if (Chance(10))
            text = u"  " + text;
        return text;
    }

    std::mt19937 m_rng;
};

/// Puts the texts and choices into the form as an operator's paste and
/// clicks leave them; -1 unchecks both buttons of the pair.
void Enter(CAzimuthCalDlg& dlg, const std::array<std::u16string, 10>& texts,
           const FormEntries& choices)
{
    for (std::size_t i = 0; i < kFormBoxIds.size(); ++i) {
        const std::u16string& text = texts[i];
        Box(dlg, kFormBoxIds[i])
            ->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    }
    for (std::size_t i = 0; i < kFormGroupIds.size(); ++i) {
        const int first = kFormGroupIds[i];
        const int choice = choices.choices[i];
        if (choice < 0) {
            dlg.GetDlgItem(first)->SetCheck(false);
            dlg.GetDlgItem(first + 1)->SetCheck(false);
        } else {
            QTest::mouseClick(dlg.GetDlgItem(first + choice)->GetSafeHwnd(), Qt::LeftButton);
        }
    }
}

FormEntries Shown(CAzimuthCalDlg& dlg)
{
    FormEntries shown;
    for (std::size_t i = 0; i < kFormBoxIds.size(); ++i)
        shown.texts[i] = Box(dlg, kFormBoxIds[i])->text().toStdString();
    for (std::size_t i = 0; i < kFormGroupIds.size(); ++i) {
        const bool first = dlg.GetDlgItem(kFormGroupIds[i])->GetCheck();
        const bool second = dlg.GetDlgItem(kFormGroupIds[i] + 1)->GetCheck();
        shown.choices[i] = second ? 1 : first ? 0 : -1;
    }
    return shown;
}

Seen PressCalculate(CAzimuthCalDlg& dlg)
{
    Seen seen;
    bool solved = false;
    // Reads and closes the Solution window when it opens.
    QTimer solutionWatch;
    solutionWatch.setInterval(1);
    QObject::connect(&solutionWatch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (solved || modal == nullptr || modal == dlg.GetSafeHwnd() ||
            qobject_cast<QMessageBox*>(modal) || !modal->isVisible())
            return;
        CDialog* solution = CDialog::FromFocus();
        if (solution == nullptr || solution->GetTemplateId() != IDD_SOLUTION)
            return;
        solved = true;
        seen.solution = {Box(*solution, IDC_AZ_SCALE_FACTOR)->text().toStdString(),
                         Box(*solution, IDC_AZ_OFFSET)->text().toStdString(),
                         Box(*solution, IDC_AZ_CONSTANT)->text().toStdString()};
        QTest::keyClick(Focused(), Qt::Key_Escape);
    });
    solutionWatch.start();
    MessageCatcher catcher;
    QTest::mouseClick(dlg.GetDlgItem(IDC_CALCULATE)->GetSafeHwnd(), Qt::LeftButton);
    solutionWatch.stop();

    EXPECT_LE(catcher.messages.size(), 1u);
    if (!catcher.messages.empty())
        seen.message = catcher.messages.front().text;
    for (const int id : kFormBoxIds) {
        if (Focused() == Box(dlg, id)) {
            seen.focusId = id;
            seen.selected = Box(dlg, id)->selectedText() == Box(dlg, id)->text();
        }
    }
    seen.written = Shown(dlg);
    seen.kind = solved                                   ? FormCalculation::Solved
                : seen.message == kMsgSatellitesTooClose ? FormCalculation::TooClose
                                                         : FormCalculation::Refused;
    return seen;
}

std::string Describe(const std::array<std::u16string, 10>& texts, const FormEntries& choices)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += std::to_string(kFormBoxIds[i]) + "=\"";
        for (const char16_t c : texts[i])
            out += c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c))
                                         : "\\u" + std::to_string(static_cast<unsigned>(c));
        out += "\" ";
    }
    for (std::size_t i = 0; i < choices.choices.size(); ++i)
        out += std::to_string(kFormGroupIds[i]) + ":" + std::to_string(choices.choices[i]) + " ";
    return out;
}

class FormEntriesAgreement : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FormEntriesAgreement, TheTwinSeesWhatTheFormShows)
{
    // 12 seeds of 250: each well inside the per-test timeout under the
    // sanitizers too.
    constexpr int kCases = 250;
    TextMaker make(GetParam());
    CAzimuthCalDlg dlg;
    theApp.m_pMainWnd = &dlg;
    int solvedCount = 0, tooCloseCount = 0, refusedCount = 0;
    RunModal(
        dlg,
        [&] {
            for (int n = 0; n < kCases && !::testing::Test::HasFailure(); ++n) {
                std::array<std::u16string, 10> texts;
                FormEntries entries;
                const auto text = [&](int id) -> std::u16string& {
                    return texts[static_cast<std::size_t>(&entries.Text(id) - &entries.texts[0])];
                };
                text(IDC_SITE_LAT_DEG) = make.Degrees(90);
                text(IDC_SITE_LAT_MIN) = make.Minutes();
                text(IDC_SITE_LON_DEG) = make.Degrees(180);
                text(IDC_SITE_LON_MIN) = make.Minutes();
                text(IDC_SAT1_LON_DEG) = make.Degrees(180);
                text(IDC_SAT1_LON_MIN) = make.Minutes();
                text(IDC_SAT2_LON_DEG) = make.Degrees(180);
                text(IDC_SAT2_LON_MIN) = make.Minutes();
                text(IDC_SAT1_AZ_COUNT) = make.Count();
                text(IDC_SAT2_AZ_COUNT) = make.Count();
                for (int& choice : entries.choices)
                    choice = make.Choice();
                if (make.Chance(8)) { // one satellite twice: too close
                    text(IDC_SAT2_LON_DEG) = text(IDC_SAT1_LON_DEG);
                    text(IDC_SAT2_LON_MIN) = text(IDC_SAT1_LON_MIN);
                    entries.Choice(IDC_SAT2_EAST) = entries.Choice(IDC_SAT1_EAST);
                }
                for (std::size_t i = 0; i < texts.size(); ++i)
                    entries.texts[i] = BoxTextFromUtf16(texts[i]);

                Enter(dlg, texts, entries);
                const Seen seen = PressCalculate(dlg);
                FormValues values;
                const FormCalculation twin = CalculateForm(entries, values);

                const std::string context = Describe(texts, entries);
                ASSERT_EQ(seen.kind, twin.kind) << context << " message: " << seen.message;
                switch (twin.kind) {
                case FormCalculation::Refused:
                    ++refusedCount;
                    EXPECT_EQ(seen.message, twin.refusal.message) << context;
                    EXPECT_EQ(seen.focusId, twin.refusal.controlId) << context;
                    EXPECT_TRUE(seen.selected) << context;
                    break;
                case FormCalculation::TooClose:
                    ++tooCloseCount;
                    EXPECT_EQ(seen.message, twin.message) << context;
                    EXPECT_EQ(seen.focusId, twin.focusId) << context;
                    EXPECT_EQ(seen.written.texts, twin.written.texts) << context;
                    EXPECT_EQ(seen.written.choices, twin.written.choices) << context;
                    break;
                case FormCalculation::Solved:
                    ++solvedCount;
                    EXPECT_EQ(seen.message, "") << context;
                    EXPECT_EQ(seen.solution.scaleFactor, twin.solution.scaleFactor) << context;
                    EXPECT_EQ(seen.solution.offset, twin.solution.offset) << context;
                    EXPECT_EQ(seen.solution.constant, twin.solution.constant) << context;
                    EXPECT_EQ(seen.focusId, IDC_SITE_LAT_DEG) << context;
                    break;
                }
            }
        },
        50);
    theApp.m_pMainWnd = nullptr;
    // Each outcome was met, or the cases prove little.
    EXPECT_GT(solvedCount, 0);
    EXPECT_GT(tooCloseCount, 0);
    EXPECT_GT(refusedCount, 0);
    RecordProperty("solved", solvedCount);
    RecordProperty("tooClose", tooCloseCount);
    RecordProperty("refused", refusedCount);
}

INSTANTIATE_TEST_SUITE_P(RandomTexts, FormEntriesAgreement, ::testing::Range(1u, 13u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& row) {
                             return "Seed" + std::to_string(row.param);
                         });

} // namespace
