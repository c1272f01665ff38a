#pragma once
// How a fuzz target reports a broken property: what broke and the input's
// bytes in hex, then abort(), which both libFuzzer and the replay catch.

#include <cstdio>
#include <cstdlib>
#include <string_view>

[[noreturn]] inline void FuzzFail(const char* target, const char* what, std::string_view input)
{
    std::fprintf(stderr, "%s check failed: %s\ninput (%zu bytes):", target, what, input.size());
    for (const char c : input)
        std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    std::fputc('\n', stderr);
    std::abort();
}
