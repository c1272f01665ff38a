// The native half of the web agreement test: reads cases, one a line, and
// writes for each the answer that the web core gives for it, as JSON, one a
// line. A case is ten box texts in transfer order, each as the hexadecimal
// of its UTF-16 code units, four digits a unit ("-" for an empty text),
// then the four choices, all separated by tabs.
#include "ui/model/FormModel.h"
#include "ui/model/PointingReport.h"
#include "web/core/OutcomeJson.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool DecodeText(const std::string& hex, std::u16string& text)
{
    text.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 4 != 0)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 4) {
        char* end = nullptr;
        const std::string unit = hex.substr(i, 4);
        const unsigned long value = std::strtoul(unit.c_str(), &end, 16);
        if (end != unit.c_str() + 4)
            return false;
        text.push_back(static_cast<char16_t>(value));
    }
    return true;
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        FormEntries entries;
        std::string field;
        std::u16string text;
        bool good = true;
        for (std::string& boxText : entries.texts) {
            good = good && std::getline(fields, field, '\t') && DecodeText(field, text);
            boxText = BoxTextFromUtf16(text);
        }
        for (int& choice : entries.choices) {
            good = good && std::getline(fields, field, '\t');
            if (good) {
                choice = std::atoi(field.c_str());
                choice = choice == 0 || choice == 1 ? choice : -1;
            }
        }
        if (!good) {
            std::cerr << "web_agreement_native: bad case on line " << lineNumber << "\n";
            return 2;
        }
        FormValues values;
        std::cout << FormCalculationJson(CalculateForm(entries, values, FirstSatelliteBelowHorizon))
                  << '\n';
    }
    return 0;
}
