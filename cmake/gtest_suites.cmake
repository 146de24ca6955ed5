# Run after the test binary is linked: lists its cases and writes one ctest entry per suite, so
# that ctest starts the binary once a suite instead of once a case (start-up under the sanitizers
# costs more than most suites take). Each entry's output still names every failed case, since
# GoogleTest prints a "[  FAILED  ]" line for each.
#   cmake -DTEST_EXECUTABLE=... -DCTEST_FILE=... -DTEST_LABELS=... -DTEST_TIMEOUT=... -P gtest_suites.cmake
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}${listing}")
endif()

# A suite's line is flush left and ends in a dot (typed suites add "  # TypeParam = ..."); its
# cases follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
           "add_test([=[unit.${suite}]=] [==[${TEST_EXECUTABLE}]==] [=[--gtest_filter=${suite}.*]=])\n"
           "set_tests_properties([=[unit.${suite}]=] PROPERTIES LABELS [=[${TEST_LABELS}]=]"
           " TIMEOUT ${TEST_TIMEOUT} WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
