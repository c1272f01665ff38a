include(GoogleTest)
find_package(GTest REQUIRED)

# ostraven_add_test(<name> SOURCES ... LIBS ... [QT])
# One executable per test file, each GoogleTest case its own CTest test with
# a timeout, so that a window left open can never hang the suite.
function(ostraven_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ostraven_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set(env "LC_ALL=C.UTF-8")
  if(ARG_QT)
    # Object libraries reach only their direct consumers: link both.
    target_link_libraries(${name} PRIVATE qt_test_support app)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 60 ENVIRONMENT "${env}")
endfunction()
