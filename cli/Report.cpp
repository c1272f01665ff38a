/*
 * Turns a message into one line of error output: EscapeControls rewrites each control byte as a C
 * escape, and ReportError puts the program's name before it and ends the line.
 */
#include "cli/Report.h"

std::string EscapeControls(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are escaped, while bytes from 0x80 up pass through unchanged,
        // so UTF-8 text keeps its letters.
        if (byte >= 0x20 && byte != 0x7F) {
            escaped.push_back(c);
            continue;
        }
        switch (c) {
        case '\n':
            escaped.append("\\n");
            break;
        case '\r':
            escaped.append("\\r");
            break;
        case '\t':
            escaped.append("\\t");
            break;
        // Any other control byte becomes \x and two upper-case hex digits; byte 0x1B, for example,
        // gives \x1B.
        default: {
            constexpr const char* kHex = "0123456789ABCDEF";
            escaped.append("\\x");
            escaped.push_back(kHex[byte >> 4]);
            escaped.push_back(kHex[byte & 0x0F]);
        }
        }
    }
    return escaped;
}

void ReportError(std::ostream& err, std::string_view message)
{
    err << kProgramName << ": " << EscapeControls(message) << '\n';
}
