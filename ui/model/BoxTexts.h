#pragma once
// A window's list of fields run over its boxes' texts, as a front end
// without the desktop's field transfer holds them (the web form): read with
// the number-text rules and each field's range, as the transfer reads, or
// written in each box's own form. One reader and one writer serve every
// window's list; Entries gives Text(boxId) and Choice(firstButtonId).

#include "ui/model/FormEntries.h"
#include "ui/model/FormFields.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <string>
#include <utility>

/// Reads the boxes: the first refusal ends the read and is kept.
template <class Entries> class BoxTextReader {
  public:
    BoxTextReader(const Entries& entries, FormRefusal& refusal)
        : m_entries(entries), m_refusal(refusal)
    {
    }

    bool Reading() const { return true; }
    bool Text(int id, std::string& text)
    {
        text = m_entries.Text(id);
        return true;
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

    const Entries& m_entries;
    FormRefusal& m_refusal;
};

/// Writes the boxes, each field in its box's form.
template <class Entries> struct BoxTextWriter {
    Entries& entries;

    bool Reading() const { return false; }
    bool Text(int id, std::string& text)
    {
        entries.Text(id) = text;
        return true;
    }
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
