#include "ui/model/Messages.h"

std::string FillMessage(std::string_view messageTemplate, std::string_view first,
                        std::string_view second)
{
    std::string filled;
    filled.reserve(messageTemplate.size() + first.size() + second.size());
    for (std::size_t i = 0; i < messageTemplate.size(); ++i) {
        if (messageTemplate[i] == '%' && i + 1 < messageTemplate.size() &&
            (messageTemplate[i + 1] == '1' || messageTemplate[i + 1] == '2')) {
            filled.append(messageTemplate[i + 1] == '1' ? first : second);
            ++i;
        } else {
            filled.push_back(messageTemplate[i]);
        }
    }
    return filled;
}
