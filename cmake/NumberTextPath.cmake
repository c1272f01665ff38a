# How ui/NumberText writes doubles as text: through <charconv>
# (std::to_chars with a precision) where the standard library has it, else
# through the C library's snprintf in the "C" locale, which gives the same
# results. Older libc++ (the one emscripten ships, for one) has no such
# overload. OSTRAVEN_NUMBER_TEXT_PORTABLE=ON forces the C library's path.
# Text is read as a double by fast_float (libfast-float-dev) on every path.
include(CheckCXXSourceCompiles)

option(OSTRAVEN_NUMBER_TEXT_PORTABLE "Convert number text through strtod_l and snprintf" OFF)

if(NOT OSTRAVEN_NUMBER_TEXT_PORTABLE)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles([[
    #include <charconv>
    #include <iterator>
    int main() {
      char text[32] = "1.5";
      double value = 0.0;
      const auto read = std::from_chars(text, text + 3, value, std::chars_format::general);
      const auto written = std::to_chars(std::begin(text), std::end(text), value,
                                         std::chars_format::general, 15);
      return read.ec == std::errc{} && written.ec == std::errc{} ? 0 : 1;
    }
  ]] OSTRAVEN_HAS_FLOATING_CHARCONV)
  unset(CMAKE_REQUIRED_QUIET)
endif()

# ostraven_number_text_path(<target>): compiles the target's NumberText.cpp
# for the path chosen above.
function(ostraven_number_text_path target)
  if(OSTRAVEN_NUMBER_TEXT_PORTABLE OR NOT OSTRAVEN_HAS_FLOATING_CHARCONV)
    target_compile_definitions(${target} PRIVATE OSTRAVEN_NUMBER_TEXT_PORTABLE=1)
  endif()
endfunction()
