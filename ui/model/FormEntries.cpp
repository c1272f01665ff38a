#include "ui/model/FormEntries.h"

#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

template <std::size_t N> std::size_t IndexOf(const std::array<int, N>& ids, int id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        throw std::out_of_range("not a control of the form");
    return static_cast<std::size_t>(std::distance(ids.begin(), at));
}

// The form's list run over texts: each entry parses its box with the
// number-text rules and checks its range, as the field transfer does, and
// the first refusal ends the read.
class TextReader {
  public:
    TextReader(const FormEntries& entries, FormRefusal& refusal)
        : m_entries(entries), m_refusal(refusal)
    {
    }

    bool Double(int id, double& value, double minimum, double maximum)
    {
        if (!ParseDoubleText(m_entries.Text(id), value))
            return Refuse(id, kMsgParseReal);
        return Refuse(id, DoubleRangeRefusal(value, minimum, maximum));
    }

    bool Int(int id, int& value, int minimum, int maximum)
    {
        if (!ParseIntText(m_entries.Text(id), value))
            return Refuse(id, kMsgParseInt);
        return Refuse(id, IntRangeRefusal(value, minimum, maximum));
    }

    bool Radio(int firstButtonId, int& value)
    {
        value = m_entries.Choice(firstButtonId);
        return true;
    }

  private:
    // Whether the read goes on: an empty message refuses nothing.
    bool Refuse(int id, std::string message)
    {
        if (message.empty())
            return true;
        m_refusal.controlId = id;
        m_refusal.message = std::move(message);
        return false;
    }

    const FormEntries& m_entries;
    FormRefusal& m_refusal;
};

// The list run the other way: each field written in its box's form.
struct TextWriter {
    FormEntries& entries;

    bool Double(int id, double& value, double, double)
    {
        entries.Text(id) = FormatDoubleText(value);
        return true;
    }
    bool Int(int id, int& value, int, int)
    {
        entries.Text(id) = FormatIntText(value);
        return true;
    }
    // A choice that matches no button leaves the pair unchecked.
    bool Radio(int firstButtonId, int& choice)
    {
        entries.Choice(firstButtonId) = choice == 0 || choice == 1 ? choice : -1;
        return true;
    }
};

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
    FormValues read = values;
    if (!VisitFormCounts(read, reader))
        return false;
    values = read;
    return true;
}

FormEntries WriteFormEntries(const FormValues& values)
{
    FormEntries entries;
    FormValues shown = values;
    TextWriter writer{entries};
    VisitFormFields(shown, writer);
    return entries;
}

std::string BoxTextFromUtf16(std::u16string_view text)
{
    std::string boxText(text.size(), '\0');
    std::transform(text.begin(), text.end(), boxText.begin(), [](char16_t c) {
        return c < 0x80 ? static_cast<char>(c) : static_cast<char>(0x80);
    });
    return boxText;
}
