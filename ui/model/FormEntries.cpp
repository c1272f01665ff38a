/*
 * Holds the form's box texts and pair choices in arrays ordered as kFormBoxIds and kFormGroupIds,
 * and finds a control's slot by its position there. The fields are read or written by running the
 * form's field list with a BoxTextReader or BoxTextWriter as the visitor.
 */
#include "ui/model/FormEntries.h"

#include "ui/model/BoxTexts.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

template <std::size_t N> std::size_t IndexOf(const std::array<int, N>& ids, int id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    // A control number that is not in the list throws std::out_of_range instead of indexing past
    // the array.
    if (at == ids.end())
        throw std::out_of_range("not a control of the form");
    return static_cast<std::size_t>(std::distance(ids.begin(), at));
}

using TextReader = BoxTextReader<FormEntries>;
using TextWriter = BoxTextWriter<FormEntries>;

} // namespace

std::string& FormEntries::Text(int boxId)
{
    return texts[IndexOf(kFormBoxIds, boxId)];
}
const std::string& FormEntries::Text(int boxId) const
{
    return texts[IndexOf(kFormBoxIds, boxId)];
}
int& FormEntries::Choice(int firstButtonId)
{
    return choices[IndexOf(kFormGroupIds, firstButtonId)];
}
int FormEntries::Choice(int firstButtonId) const
{
    return choices[IndexOf(kFormGroupIds, firstButtonId)];
}

FormRefusal ReadFormEntries(const FormEntries& entries, FormValues& values)
{
    FormRefusal refusal;
    TextReader reader(entries, refusal);
    VisitFormFields(values, reader);
    return refusal;
}

FormRefusal ReadFormAngles(const FormEntries& entries, FormValues& values)
{
    FormRefusal refusal;
    TextReader reader(entries, refusal);
    VisitFormAngles(values, reader);
    return refusal;
}

bool ReadFormCountsQuietly(const FormEntries& entries, FormValues& values)
{
    FormRefusal refusal;
    TextReader reader(entries, refusal);
    // Reads into a copy so that values change only when both counts are accepted; the refusal and
    // its message are dropped.
    FormValues read = values;
    if (!VisitFormCounts(read, reader))
        return false;
    values = read;
    return true;
}

FormEntries WriteFormEntries(const FormValues& values)
{
    FormEntries entries;
    // A copy, because the field list takes its values by non-const reference.
    FormValues shown = values;
    TextWriter writer{entries};
    VisitFormFields(shown, writer);
    return entries;
}

std::string BoxTextFromUtf16(std::u16string_view text)
{
    // One byte per UTF-16 code unit, so a surrogate pair becomes two 0x80 bytes.
    std::string boxText(text.size(), '\0');
    std::transform(text.begin(), text.end(), boxText.begin(), [](char16_t c) {
        return c < 0x80 ? static_cast<char>(c) : static_cast<char>(0x80);
    });
    return boxText;
}
